#pragma once

#include <QObject>

namespace parlex::shell {

// Turns SIGTERM and SIGINT into a clean quit of the event loop, so stored settings are flushed.
void quitOnTerminationSignals(QObject* parent);

}  // namespace parlex::shell
