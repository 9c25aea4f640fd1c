#pragma once

#include "platform/notifications.h"

namespace parlex::os {

// The freedesktop notification service on the session bus.
class DbusNotifications : public Notifications {
public:
    bool available() override;
    void show(const std::string& title, const std::string& body) override;
};

}  // namespace parlex::os
