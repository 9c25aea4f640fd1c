/*
 * Funnels termination signals and the loss of the display into one orderly end of the event loop.
 * requestQuit writes the reason as a single byte to a socket pair; a notifier on the event loop
 * reads it and quitFor picks the exit code. The work is split this way because a signal handler
 * may not call Qt, whereas writing to a socket is allowed there.
 */
#include "shell/session_end.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace parlex::shell {

namespace {

int quitPipe[2] = {-1, -1};

void onSignal(int signal) {
    requestQuit(signal == SIGHUP ? QuitReason::HungUp : QuitReason::Asked);
}

void quitFor(QuitReason reason) {
    static bool displayLostSaid = false;
    // The exchange sets the flag as it tests it, so repeated reports print the message once.
    if (reason == QuitReason::DisplayLost && !std::exchange(displayLostSaid, true)) {
        std::fprintf(stderr, "Parlex lost its display and quits.\n");
    }
    QCoreApplication::exit(reason == QuitReason::Asked ? kQuitAsked : kSessionLost);
}

}  // namespace

void requestQuit(QuitReason reason) {
    // Before the socket pair exists, or if creating it failed, a request is dropped.
    if (quitPipe[1] < 0) return;
    const char byte = static_cast<char>(reason);
    [[maybe_unused]] const ssize_t written = ::write(quitPipe[1], &byte, 1);
}

void keepOutOfSavedSessions(QGuiApplication* application) {
    QObject::connect(application, &QGuiApplication::saveStateRequest, application,
                     [](QSessionManager& manager) { manager.setRestartHint(QSessionManager::RestartNever); });
}

void quitWhenSessionEnds(QObject* parent, os::Session& session) {
    session.onDisplayLost([] { requestQuit(QuitReason::DisplayLost); });
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, quitPipe) != 0) return;
    auto* notifier = new QSocketNotifier(quitPipe[0], QSocketNotifier::Read, parent);
    QObject::connect(notifier, &QSocketNotifier::activated, parent, [] {
        char reason = 0;
        if (::read(quitPipe[0], &reason, 1) == 1) quitFor(static_cast<QuitReason>(reason));
    });
    // Handlers go in after the socket pair and notifier are ready; if the pair cannot be made, the
    // signals keep their previous handling.
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

}  // namespace parlex::shell
