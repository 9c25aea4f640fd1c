#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <exception>
#include <memory>

#include "host/app_config.h"
#include "host/application.h"
#include "shell/app_scheme.h"
#include "shell/restart.h"

namespace {

// The main page keeps working while its window is hidden: it holds the shortcuts, finishes a
// dictation after the HUD has collapsed and waits on timers there. The engine must not throttle
// it like a background tab.
void keepHiddenPagesRunning() {
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    flags += " --disable-background-timer-throttling --disable-renderer-backgrounding"
             " --disable-backgrounding-occluded-windows";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
}

// Parlex draws a few small windows: the engine and the toolkit draw them in software, with no
// OpenGL at all. Nothing then depends on the graphics driver, and nothing holds a second, Xlib
// connection to the display whose loss would end the process from a drawing thread before
// stored settings are flushed.
void drawInSoftware() {
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    flags += " --disable-gpu";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    qputenv("QT_QUICK_BACKEND", "software");
}

}  // namespace

int main(int argc, char** argv) {
    using namespace parlex;
    try {
        shell::rememberCommandLine(argc, argv);
        keepHiddenPagesRunning();
        drawInSoftware();
        shell::registerAppScheme();
        QApplication app(argc, argv);
        QApplication::setApplicationName(QLatin1String(host::kProductName));
        QApplication::setApplicationVersion(host::version());
        QApplication::setDesktopFileName(QLatin1String(host::kAppIdentifier));
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/parlex.png")));
        QApplication::setQuitOnLastWindowClosed(false);

        auto parlex = std::make_unique<host::Application>();
        const int code = parlex->run();
        parlex.reset();
        shell::startAgainIfRequested();
        return code;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "error while building Parlex application: %s\n", error.what());
        return 1;
    }
}
