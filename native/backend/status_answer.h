#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

#include "backend/action_call.h"
#include "backend/openai_protocol.h"
#include "backend/settings.h"

namespace parlex::backend {

// The longest a connection check waits for the service, whatever the calls' own time-out.
inline constexpr double kCheckTimeoutSeconds = 20;

// The service as `ai:status` names it: its host name, and the port when the address gives one.
// Never the whole address, which may carry credentials.
QString serviceHost(const QString& baseUrl);

// The value `ai:status` answers: `configured`, `host`, `transcribeModel`, `chatModel` (null when
// the settings cannot be used), `lastCallSucceeded` (null before the first call), `settingsProblem`
// (null when there is none) and, after a check, `check` {ok, problem, httpStatus}. It carries no
// key and no address.
QJsonObject statusValue(const SettingsState& state, std::optional<bool> lastCallSucceeded,
                        const std::optional<Outcome>& check);

// The one small real call of a connection check: a short chat completion.
CompleteCall checkCall();

}  // namespace parlex::backend
