/*
 * Carries text between the pages and the user's other applications: insertion, clipboard,
 * selection and the active window. The constructor posts the making of the text services to the
 * applications thread and the destructor posts their release, while the handlers reach them
 * through a shared holder. A handler may therefore run only between those two tasks.
 */
#include "host/os_commands.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "os/active_context.h"
#include "os/clipboard_paste.h"
#include "os/insertion.h"
#include "os/selection.h"

namespace parlex::host {

using bridge::CheckedArgs;
using bridge::Outcome;

// Made and let go on the applications thread, where every call that uses them runs.
struct OsCommands::Services {
    // Null until the constructor's task has run and again after the destructor's; platform()
    // dereferences it without a check.
    std::unique_ptr<os::TextServices> text;

    os::Platform& platform() { return text->platform(); }
};

namespace {

std::string utf8(const QJsonValue& value) {
    return value.toString().toStdString();
}

QString qstring(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

Outcome object(const QJsonObject& value) {
    return Outcome::result(QJsonDocument(value).toJson(QJsonDocument::Compact));
}

// "onClipboard": the text could not be sent and waits on the clipboard; the page tells the user.
Outcome delivered(os::Delivery delivery) {
    // Every delivery other than LeftOnClipboard is reported as "sent".
    return Outcome::result(bridge::jsonString(
        delivery == os::Delivery::LeftOnClipboard ? QStringLiteral("onClipboard") : QStringLiteral("sent")));
}

}  // namespace

// The holder exists at once, so registerCommands can hand it out before the services are made. The
// task keeps only a reference to `platform`, which must still be alive when the task runs.
OsCommands::OsCommands(os::DesktopPlatform& platform, bridge::ApplicationsThread& thread)
    : services_(std::make_shared<Services>()), thread_(thread) {
    thread_.post([services = services_, &platform] { services->text = platform.makeTextServices(); });
}

// The task owns a share of the holder, so it can run after this object is gone. Destroying the
// services here directly would do it on the caller's thread. `thread_` is a reference and must
// outlive this object.
OsCommands::~OsCommands() {
    thread_.post([services = services_] { services->text.reset(); });
}

void OsCommands::registerCommands(bridge::CommandBridge& bridge) {
    // The handlers capture this copy and not `this`, so they never touch a destroyed OsCommands.
    // The reset in the destructor still reaches them, as they all share one holder.
    const std::shared_ptr<Services> services = services_;

    bridge.handle("insert_text", [services](const CheckedArgs& args) {
        const auto placement = args.value("afterSelection").toBool() ? os::Placement::AfterSelection
                                                                     : os::Placement::AtSelection;
        return delivered(
            os::insertText(services->platform(), utf8(args.value("text")), utf8(args.value("strategy")), placement));
    });
    bridge.handle("replace_selected_text", [services](const CheckedArgs& args) {
        // Takes no afterSelection argument and leaves the placement to insertText.
        return delivered(os::insertText(services->platform(), utf8(args.value("text")), utf8(args.value("strategy"))));
    });

    bridge.handle("write_clipboard", [services](const CheckedArgs& args) {
        os::clipboardWriteText(services->platform(), utf8(args.value("text")));
        return Outcome::null();
    });
    bridge.handle("read_clipboard", [services](const CheckedArgs&) {
        // A clipboard that yields no text and one holding empty text both answer an empty string;
        // the page cannot tell them apart.
        return Outcome::result(bridge::jsonString(qstring(os::clipboardReadText(services->platform()).value_or(""))));
    });
    bridge.handle("get_selected_text", [services](const CheckedArgs&) {
        const os::SelectedText selected = os::getSelectedText(services->platform());
        return object({{"text", qstring(selected.text)}, {"via", qstring(selected.via)}});
    });
    bridge.handle("get_active_context", [services](const CheckedArgs&) {
        const os::ActiveContext context = os::getActiveContext(services->platform().desktop);
        return object({{"appIdentifier", qstring(context.appIdentifier)},
                       {"appName", qstring(context.appName)},
                       {"windowTitle", qstring(context.windowTitle)}});
    });
    bridge.handle("activate_app", [services](const CheckedArgs& args) {
        // The bare words true and false are complete JSON documents, so no conversion is needed.
        return Outcome::result(os::activateApp(services->platform().desktop, utf8(args.value("appIdentifier"))) ? "true" : "false");
    });
}

}  // namespace parlex::host
