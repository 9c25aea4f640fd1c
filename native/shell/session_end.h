#pragma once

#include <QObject>

#include "platform/session.h"

class QGuiApplication;

namespace parlex::shell {

// Exit codes of the ways the event loop ends.
inline constexpr int kQuitAsked = 0;    // the tray's quit item, SIGTERM, SIGINT
inline constexpr int kSessionLost = 1;  // SIGHUP, or the display went away

// Why the event loop is asked to end.
enum class QuitReason : char { Asked, HungUp, DisplayLost };

// Ends the event loop cleanly, so that stored settings are flushed: SIGTERM and SIGINT with
// kQuitAsked, SIGHUP (the session hung up) with kSessionLost, and a broken display connection
// with kSessionLost a moment later, once the pages' last changes have reached storage.
void quitWhenSessionEnds(QObject* parent, os::Session& session);

// Keeps Parlex out of the sessions a session manager saves and restores: whether it starts at login
// is the autostart entry's business alone.
void keepOutOfSavedSessions(QGuiApplication* application);

// Asks the event loop to end for `reason`. Safe from any thread and from a signal handler.
void requestQuit(QuitReason reason);

}  // namespace parlex::shell
