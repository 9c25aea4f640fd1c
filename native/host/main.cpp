#include <QApplication>
#include <QIcon>
#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <exception>
#include <memory>

#include "host/app_config.h"
#include "host/application.h"
#include "host/command_line.h"
#include "host/remote_control.h"
#include "host/single_instance.h"
#include "platform/platform.h"
#include "shell/app_scheme.h"
#include "shell/restart.h"

namespace {

using namespace parlex::host;

// Adds options to those the web engine reads from its environment when it starts, after any the
// user gave there.
void addEngineFlags(const char* added) {
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    flags += ' ';
    flags += added;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
}

// The main page keeps working while its window is hidden: it holds the shortcuts, finishes a
// dictation after the HUD has collapsed and waits on timers there. The engine must not throttle
// it like a background tab.
void keepHiddenPagesRunning() {
    addEngineFlags(
        "--disable-background-timer-throttling --disable-renderer-backgrounding"
        " --disable-backgrounding-occluded-windows");
}

// Each dictation's microphone stream and audio graph hold native buffers that are freed only when
// their script objects are collected, and the page's script heap is far too small for the engine
// to collect on its own: the main page asks for a collection once a capture has been released.
void letPagesCollectGarbage() { addEngineFlags("--js-flags=--expose-gc"); }

// The web engine allocates and frees in bursts on many threads (loading the pages, each dictation).
// With the C library's moving thresholds, what it freed stays with the process for good; fixed ones
// hand large blocks and the free top of each heap back to the system.
void handBackFreedMemory() {
#ifdef __GLIBC__
    constexpr int kThresholdBytes = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, kThresholdBytes);
    mallopt(M_TRIM_THRESHOLD, kThresholdBytes);
#endif
}

// The web engine's audio service, which only ever opens the microphone for a dictation, runs in
// this process rather than in a process of its own that would stay for the whole session.
void keepAudioInProcess() { addEngineFlags("--disable-features=AudioServiceOutOfProcess"); }

// The windows' content is exposed over AT-SPI whenever the accessibility bus is on. The toolkit
// reads the bus's state only once, at its start, and Parlex itself turns the bus on a moment later
// for the applications it types into: the toolkit is told to join the bus whatever it reads then,
// so that a screen reader started later finds Parlex too. The web engine on Linux keeps the pages'
// content from assistive technology unless told otherwise; told, it follows the toolkit.
void exposeWindowsToAssistiveTechnology() {
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
}

// Parlex draws a few small windows: the engine and the toolkit draw them in software, with no
// OpenGL at all. Nothing then depends on the graphics driver, and nothing holds a second, Xlib
// connection to the display whose loss would end the process from a drawing thread before
// stored settings are flushed.
void drawInSoftware() {
    addEngineFlags("--disable-gpu");
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    qputenv("QT_QUICK_BACKEND", "software");
}

// With no OpenGL on purpose, the toolkit's warning that it cannot create an OpenGL context tells
// the user of a terminal nothing wrong: it is left out, every other message goes where it went.
QtMessageHandler toolkitMessages = nullptr;

void leaveOutNoOpenGlWarning(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.contains(QLatin1String("Cannot create platform OpenGL context"))) return;
    if (toolkitMessages) toolkitMessages(type, context, text);
}

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    if (!text.endsWith(QLatin1Char('\n'))) std::fputc('\n', stream);
}

// The toolkit reads its own options from the arguments it is given, and the web engine passes them
// on to Chromium: it gets the program's name alone, every other argument having been Parlex's own.
struct ToolkitArguments {
    explicit ToolkitArguments(char* program) : argv{program, nullptr} {}
    int argc = 1;
    char* argv[2];
};

int forwardRequest(const CommandLine& line, Language language, ToolkitArguments& toolkit) {
    QCoreApplication app(toolkit.argc, toolkit.argv);
    const RemoteOutcome outcome = sendToRunning(line, language);
    if (!outcome.message.isEmpty()) print(stderr, outcome.message);
    return outcome.exitStatus;
}

int startOrShow(Request request, Language language, ToolkitArguments& toolkit) {
    handBackFreedMemory();
    keepHiddenPagesRunning();
    letPagesCollectGarbage();
    keepAudioInProcess();
    exposeWindowsToAssistiveTechnology();
    parlex::shell::registerAppScheme();
    drawInSoftware();
    parlex::os::prepareToolkitForSession();
    toolkitMessages = qInstallMessageHandler(leaveOutNoOpenGlWarning);
    // Named before the toolkit starts: it takes the windows' class (WM_CLASS) from the name then,
    // and the desktop entry's StartupWMClass matches it whatever the executable is called.
    QApplication::setApplicationName(QLatin1String(kProductName));
    QApplication app(toolkit.argc, toolkit.argv);
    QApplication::setApplicationVersion(version());
    QApplication::setDesktopFileName(QLatin1String(kDesktopEntryName));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/parlex.png")));
    QApplication::setQuitOnLastWindowClosed(false);

    RemoteControl control;
    const Claim claim = claimInstance(control, language);
    switch (claim.outcome) {
    case Claim::Forwarded: return 0;
    case Claim::Refused: print(stderr, claim.message); return 1;
    case Claim::NoBus: print(stderr, claim.message); break;
    case Claim::Claimed: break;
    }

    const std::unique_ptr<parlex::os::DesktopPlatform> platform = parlex::os::makeDesktopPlatform();
    auto parlex = std::make_unique<Application>(request == Request::StartInBackground, control, *platform);
    const int code = parlex->run();
    parlex.reset();
    // An update's restart starts the new executable in this process: it takes the name again.
    releaseInstance();
    parlex::shell::startAgainIfRequested();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    const Language language = sessionLanguage();
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLine line = parseCommandLine(arguments, language);
    ToolkitArguments toolkit(argv[0]);
    parlex::shell::rememberCommandLine(argc, argv);
    try {
        switch (line.request) {
        case Request::Invalid:
            print(stderr, QStringLiteral("parlex: %1\n\n%2").arg(line.problem, helpText(language)));
            return 2;
        case Request::Help: print(stdout, helpText(language)); return 0;
        case Request::Version: print(stdout, versionText()); return 0;
        case Request::ToggleDictation:
        case Request::DictationPress:
        case Request::DictationRelease:
        case Request::Palette:
        case Request::RunCommand:
        case Request::Quit: return forwardRequest(line, language, toolkit);
        case Request::Start:
        case Request::StartInBackground:
        case Request::Show: return startOrShow(line.request, language, toolkit);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "error while building Parlex application: %s\n", error.what());
    }
    return 1;
}
