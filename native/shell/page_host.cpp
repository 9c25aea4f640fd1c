#include "shell/page_host.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include "bridge/command_bridge.h"
#include "shell/event_hub.h"

namespace parlex::shell {

PageHost::PageHost(QString label, const bridge::CommandBridge& commands, EventHub& events, Ops windowOps,
                   Ops shortcutOps, Ops updateOps, QObject* parent)
    : QObject(parent),
      label_(std::move(label)),
      commands_(commands),
      events_(events),
      windowOps_(std::move(windowOps)),
      shortcutOps_(std::move(shortcutOps)),
      updateOps_(std::move(updateOps)) {
    connect(&events_, &EventHub::delivered, this,
            [this](const QString& target, const QString& name, const QString& payloadJson) {
                if (target.isEmpty() || target == label_) emit event(name, payloadJson);
            });
}

QString PageHost::version() const {
    return QCoreApplication::applicationVersion();
}

QString PageHost::invoke(const QString& name, const QString& argsJson) {
    return QString::fromUtf8(commands_.call(name, argsJson.toUtf8()));
}

QString PageHost::windowOp(const QString& op, const QString& argsJson) {
    return QString::fromUtf8(windowOps_(op, argsJson.toUtf8()));
}

QString PageHost::shortcutOp(const QString& op, const QString& argsJson) {
    return QString::fromUtf8(shortcutOps_(op, argsJson.toUtf8()));
}

QString PageHost::updateOp(const QString& op, const QString& argsJson) {
    return QString::fromUtf8(updateOps_(op, argsJson.toUtf8()));
}

void PageHost::emitTo(const QString& target, const QString& name, const QString& payloadJson) {
    QJsonParseError error{};
    QJsonDocument::fromJson("[" + payloadJson.toUtf8() + "]", &error);
    if (error.error != QJsonParseError::NoError) return;
    events_.sendTo(target, name, payloadJson.toUtf8());
}

}  // namespace parlex::shell
