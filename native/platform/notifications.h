#pragma once

#include <string>

namespace parlex::os {

// The desktop's notification service.
class Notifications {
public:
    virtual ~Notifications() = default;

    // Whether the service runs, or can be started.
    virtual bool available() = 0;
    // Shows a notification from Parlex (UTF-8 texts); silent when the service is missing.
    virtual void show(const std::string& title, const std::string& body) = 0;
};

}  // namespace parlex::os
