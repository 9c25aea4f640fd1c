#pragma once

#include <QString>
#include <variant>

#include "platform/keys.h"

namespace parlex::shell {

// Parses an accelerator such as "CmdOrCtrl+Shift+Space". Tokens compare regardless of case;
// CmdOrCtrl is the Control key; a single character names the key that types it (its lower case).
// Gives the chord or a readable error text.
std::variant<os::KeyChord, QString> parseAccelerator(const QString& accelerator);

}  // namespace parlex::shell
