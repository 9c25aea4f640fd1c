/*
 * Sends requests to Sway over its Unix socket and returns the raw answers. Each ask() opens a
 * connection of its own, writes one message, and reads the header and then the body it announces;
 * run() builds on it and judges the JSON results. Failures come back as nullopt or false without a
 * reason.
 */
#include "sway_ipc.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace parlex::os {

namespace {

// Listed as single characters so that no terminating zero is counted or sent.
constexpr char kMagic[] = {'i', '3', '-', 'i', 'p', 'c'};
// 6 + 2 × 4 = 14 bytes: the magic, the payload's length and the message type.
constexpr std::size_t kHeaderSize = sizeof kMagic + 2 * sizeof(std::uint32_t);
// Covers header and body together, counted from when the request has been sent.
constexpr int kAnswerMs = 2000;

// Closes the descriptor on every way out of ask(); it cannot be copied, so it is closed once.
class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

bool writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        // MSG_NOSIGNAL turns a connection closed by the other side into an error here instead of a
        // SIGPIPE, which would by default end the process.
        const ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// False on timeout, on error and when the other side closes early; `into` may then be partly
// filled. A size of 0 succeeds without reading.
bool readExactly(int fd, char* into, std::size_t size, std::chrono::steady_clock::time_point deadline) {
    std::size_t done = 0;
    while (done < size) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd waiting{fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t n = ::read(fd, into + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

// The numbers go out in the machine's own byte order, as the protocol wants. A payload of 5 bytes
// makes a message of 14 + 5 = 19.
std::string swayIpcMessage(SwayIpc::Request request, const std::string& payload) {
    std::string message(kMagic, sizeof kMagic);
    const auto length = static_cast<std::uint32_t>(payload.size());
    const auto type = static_cast<std::uint32_t>(request);
    message.append(reinterpret_cast<const char*>(&length), sizeof length);
    message.append(reinterpret_cast<const char*>(&type), sizeof type);
    return message + payload;
}

// Empty when the variable is not set, which ask() answers with nullopt.
std::string SwayIpc::sessionSocket() {
    const char* path = std::getenv("SWAYSOCK");
    return path ? path : "";
}

SwayIpc::SwayIpc(std::string socketPath) : socketPath_(std::move(socketPath)) {}

std::optional<std::string> SwayIpc::ask(Request request, const std::string& payload) {
    sockaddr_un address{};
    // The path must fit with its terminating zero, which the memcpy below copies too: with the 108
    // bytes Linux has, 107 characters are the longest.
    if (socketPath_.empty() || socketPath_.size() >= sizeof address.sun_path) return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath_.c_str(), socketPath_.size() + 1);
    Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.fd() < 0 || ::connect(socket.fd(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        return std::nullopt;
    }
    if (!writeAll(socket.fd(), swayIpcMessage(request, payload))) return std::nullopt;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerMs);
    char header[kHeaderSize];
    if (!readExactly(socket.fd(), header, sizeof header, deadline)) return std::nullopt;
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0) return std::nullopt;
    std::uint32_t length = 0;
    // Copied rather than read through a cast pointer, as the length starts at byte 6, which is not
    // aligned for a 32-bit number.
    std::memcpy(&length, header + sizeof kMagic, sizeof length);
    std::string answer(length, '\0');
    if (!readExactly(socket.fd(), answer.data(), length, deadline)) return std::nullopt;
    return answer;
}

bool SwayIpc::run(const std::string& command) {
    const auto answer = ask(Request::RunCommand, command);
    if (!answer) return false;
    // One result per command: [{"success": true}].
    const QJsonArray results = QJsonDocument::fromJson(QByteArray::fromStdString(*answer)).array();
    // An answer that is not a JSON array also ends up as an empty list and counts as failure.
    if (results.isEmpty()) return false;
    // A single failed command makes the whole call false, though others in it may have taken
    // effect.
    for (const QJsonValue& result : results) {
        if (!result.toObject().value(QLatin1String("success")).toBool()) return false;
    }
    return true;
}

}  // namespace parlex::os
