#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace parlex::os {

// Sway's IPC: requests over the compositor's socket (SWAYSOCK) and their JSON answers. A connection
// per request; each waits a bounded time for its answer.
class SwayIpc {
public:
    enum class Request : std::uint32_t { RunCommand = 0, GetTree = 4 };

    // The socket of the session's Sway, from the environment; empty when there is none.
    static std::string sessionSocket();

    explicit SwayIpc(std::string socketPath);

    // The answer's payload, nullopt when Sway cannot be reached or does not answer in time.
    std::optional<std::string> ask(Request request, const std::string& payload = {});

    // Runs one of Sway's commands; true when Sway reports it done.
    bool run(const std::string& command);

private:
    std::string socketPath_;
};

// A request as it travels on the socket: the magic "i3-ipc", the payload's length and the request's
// type (host byte order), then the payload.
std::string swayIpcMessage(SwayIpc::Request request, const std::string& payload);

}  // namespace parlex::os
