#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <exception>
#include <memory>

#include "host/app_config.h"
#include "host/application.h"
#include "shell/app_scheme.h"

int main(int argc, char** argv) {
    using namespace parlex;
    try {
        shell::registerAppScheme();
        QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        QApplication app(argc, argv);
        QApplication::setApplicationName(QLatin1String(host::kProductName));
        QApplication::setApplicationVersion(QLatin1String(host::kVersion));
        QApplication::setDesktopFileName(QLatin1String(host::kAppIdentifier));
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/parlex.png")));
        QApplication::setQuitOnLastWindowClosed(false);

        auto parlex = std::make_unique<host::Application>();
        return parlex->run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "error while building Parlex application: %s\n", error.what());
        return 1;
    }
}
