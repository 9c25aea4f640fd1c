/*
 * Builds the status object from the settings state, the last call's result and an optional check,
 * and supplies the chat call used for such a check. Values that are absent become JSON null, so
 * the keys stay present, except check, which is added only when one was made.
 */
#include "backend/status_answer.h"

#include <QJsonArray>
#include <QUrl>

namespace parlex::backend {

namespace {

QJsonValue textOrNull(const QString& text) {
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

}  // namespace

QString serviceHost(const QString& baseUrl) {
    const QUrl url(baseUrl);
    QString host = url.host();
    // QUrl gives an IPv6 host without brackets; they keep it apart from the port, as in
    // "[::1]:8080".
    if (host.contains(QLatin1Char(':'))) host = QLatin1Char('[') + host + QLatin1Char(']');
    // port() is -1 when the address names none, so no default port is shown.
    if (url.port() != -1) host += QLatin1Char(':') + QString::number(url.port());
    return host;
}

QJsonObject statusValue(const SettingsState& state, std::optional<bool> lastCallSucceeded,
                        const std::optional<Outcome>& check) {
    // Null when the settings cannot be used, which turns the host and model entries below into
    // null.
    const Settings* settings = state.settings ? &*state.settings : nullptr;
    QJsonObject value{
        {"configured", configured(state)},
        {"host", settings ? textOrNull(serviceHost(settings->baseUrl)) : QJsonValue(QJsonValue::Null)},
        {"transcribeModel", settings ? textOrNull(settings->transcribeModel) : QJsonValue(QJsonValue::Null)},
        {"chatModel", settings ? textOrNull(settings->chatModel) : QJsonValue(QJsonValue::Null)},
        {"lastCallSucceeded", lastCallSucceeded ? QJsonValue(*lastCallSucceeded) : QJsonValue(QJsonValue::Null)},
        {"settingsProblem", textOrNull(state.problem)},
    };
    if (check) {
        value.insert(QLatin1String("check"),
                     QJsonObject{{"ok", check->ok},
                                 {"problem", textOrNull(problemName(check->problem))},
                                 {"httpStatus", check->httpStatus ? QJsonValue(check->httpStatus) : QJsonValue(QJsonValue::Null)}});
    }
    return value;
}

CompleteCall checkCall() {
    return CompleteCall{QJsonArray{QJsonObject{{"role", "user"}, {"content", "Reply with the word OK."}}}, 0};
}

}  // namespace parlex::backend
