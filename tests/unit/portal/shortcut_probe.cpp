// Wayland's shortcut grabber on the session bus, driven line by line from standard input and
// telling what it hears on standard output, for the test of the desktop portal's global shortcuts.
//
//   in:  grab ACCELERATOR [NAME] | release ACCELERATOR    (NAME: the rest of the line)
//   out: "bus NAME" (its unique name on the bus) and "available" or "unavailable" at start,
//        "grabbed ACCELERATOR" or "refused ACCELERATOR REASON" for each grab,
//        "pressed ACCELERATOR" and "released ACCELERATOR" for what the desktop reports, "bound
//        ACCELERATOR KEYS" (KEYS: the desktop's words for the keys it bound) or "not bound
//        ACCELERATOR REASON" for its answer to each binding.
#include <QDBusConnection>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <sstream>
#include <string>
#include <unistd.h>
#include <variant>
#include <vector>

#include "platform/linux/portal_global_shortcuts.h"
#include "platform/wayland/wayland_shortcut_grabber.h"
#include "shell/accelerator.h"

namespace {

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    parlex::os::WaylandShortcutGrabber grabber(parlex::os::PortalGlobalShortcuts::open());
    std::vector<std::pair<std::string, parlex::os::KeyChord>> grabbed;
    const auto nameOf = [&](const parlex::os::KeyChord& chord) {
        for (const auto& [accelerator, held] : grabbed) {
            if (held == chord) return accelerator;
        }
        return std::string("?");
    };
    grabber.setListener({[&](const parlex::os::KeyChord& chord, bool pressed) {
                             say((pressed ? "pressed " : "released ") + nameOf(chord));
                         },
                         nullptr,
                         [&](const parlex::os::KeyChord& chord, const parlex::os::GrabOutcome& outcome) {
                             say(outcome.failure ? "not bound " + nameOf(chord) + " " +
                                                       std::to_string(static_cast<int>(*outcome.failure))
                                                 : "bound " + nameOf(chord) + " " + outcome.keys);
                         }});
    say("bus " + QDBusConnection::sessionBus().baseService().toStdString());
    say(grabber.available() ? "available" : "unavailable");

    const auto perform = [&](const std::string& line) {
        std::istringstream words(line);
        std::string verb;
        std::string accelerator;
        std::string name;
        words >> verb >> accelerator >> std::ws;
        std::getline(words, name);
        const auto parsed = parlex::shell::parseAccelerator(QString::fromStdString(accelerator));
        const auto* chord = std::get_if<parlex::os::KeyChord>(&parsed);
        if (!chord) return say("refused " + accelerator + " unparsable");
        if (verb == "release") return grabber.release(*chord);
        grabbed.emplace_back(accelerator, *chord);
        const auto failure = grabber.grab(*chord, name);
        say(failure ? "refused " + accelerator + " " + std::to_string(static_cast<int>(*failure))
                    : "grabbed " + accelerator);
    };
    std::string pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[512];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) return QGuiApplication::quit();
        pending.append(buffer, static_cast<std::size_t>(count));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            perform(pending.substr(0, end));
        }
    });
    return QGuiApplication::exec();
}
