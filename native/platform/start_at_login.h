#pragma once

#include <optional>
#include <string>
#include <variant>

namespace parlex::os {

struct StartAtLoginState {
    // nullopt when the record is there but cannot be read.
    std::optional<bool> enabled;
    // Where the desktop keeps the setting (a file's path), for the user.
    std::string location;
};

// Whether the desktop starts Parlex in the background when the user logs in. Every answer is what
// the desktop's own record says now, so a change made by hand shows.
class StartAtLogin {
public:
    virtual ~StartAtLogin() = default;

    virtual StartAtLoginState read() = 0;
    // Changes the record, then reads it back; or says why it cannot be changed.
    virtual std::variant<StartAtLoginState, std::string> set(bool enabled) = 0;
};

}  // namespace parlex::os
