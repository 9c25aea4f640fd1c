#pragma once

#include <QString>

namespace parlex::host {

// Whether `id` has the form of a command's id as the pages make them: "builtin." and a built-in
// command's name (lower-case letters, digits and "_", a letter first), or "custom." and digits; at
// most kMaxCommandIdLength characters. Checked wherever an id comes from outside the pages (the
// command line, the session bus, a desktop's key binding) before it goes anywhere.
bool isCommandId(const QString& id);

inline constexpr int kMaxCommandIdLength = 64;

}  // namespace parlex::host
