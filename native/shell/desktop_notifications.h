#pragma once

#include <memory>

class QWebEngineNotification;

namespace parlex::shell {

// Shows a web page's notification on the desktop's notification service.
void presentOnDesktop(std::unique_ptr<QWebEngineNotification> notification);

// Whether the desktop's notification service is running, or can be started, on the session bus.
bool notificationServiceAvailable();

}  // namespace parlex::shell
