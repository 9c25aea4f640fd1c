/*
 * Links one page to the host in both directions: calls go out through the command bridge and
 * return as `answered`, while hub events are filtered by window label and re-emitted as `event`.
 */
#include "shell/page_host.h"

#include <QCoreApplication>
#include <QPointer>

#include "bridge/command_bridge.h"
#include "shell/event_hub.h"

namespace parlex::shell {

PageHost::PageHost(QString label, const bridge::CommandBridge& commands, EventHub& events, QObject* parent)
    : QObject(parent), label_(std::move(label)), commands_(commands) {
    // An empty target addresses all pages. Passing `this` as context ends the connection with the
    // page.
    connect(&events, &EventHub::delivered, this,
            [this](const QString& target, const QString& name, const QString& payloadJson) {
                if (target.isEmpty() || target == label_) emit event(name, payloadJson);
            });
}

QString PageHost::version() const {
    return QCoreApplication::applicationVersion();
}

// The id is returned untouched, so the page can match answers that arrive out of order.
void PageHost::call(int id, const QString& name, const QString& argsJson) {
    // The page may be gone by the time a slow call answers.
    commands_.call(label_, name, argsJson.toUtf8(), [self = QPointer<PageHost>(this), id](const QByteArray& answer) {
        if (self) emit self->answered(id, QString::fromUtf8(answer));
    });
}

}  // namespace parlex::shell
