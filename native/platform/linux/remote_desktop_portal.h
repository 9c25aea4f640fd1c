#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct _GDBusConnection;
struct _GMainContext;
struct _GVariant;
using GVariant = _GVariant;

namespace parlex::os {

// A key of the keyboard as the portal takes it (an X keysym), going down or up.
struct KeyStroke {
    std::uint32_t keysym;
    bool down;

    bool operator==(const KeyStroke&) const = default;
};

// Remote control of the keyboard through the desktop portal (org.freedesktop.portal.RemoteDesktop):
// keys sent to the focused application as if typed, once the user has consented. The consent is
// asked the first time keys are needed (the desktop shows its own dialog) and kept for as long as
// Parlex runs: a session that the desktop or the user closes is asked for again at the next need; a
// refusal stands until Parlex starts again, so that the user is not asked at every insertion.
// Talks to the session bus on a connection and a main context of its own, from one thread only:
// waiting for the desktop's answers runs nothing else of that thread.
class RemoteDesktopPortal {
public:
    RemoteDesktopPortal();
    ~RemoteDesktopPortal();
    RemoteDesktopPortal(const RemoteDesktopPortal&) = delete;
    RemoteDesktopPortal& operator=(const RemoteDesktopPortal&) = delete;

    // Whether keys may be sent: true with a session the user consented to, asking for one first
    // when there is none and the user has not refused.
    bool permitted();
    // Sends the strokes in order; false (with the rest unsent) when keys may not be sent or the
    // session ended under way.
    bool send(const std::vector<KeyStroke>& strokes);

private:
    enum class Consent { Unasked, Granted, Refused };
    struct Answer;

    void startSession();
    Answer request(const char* method, const std::string& token, GVariant* arguments, int timeoutMs);
    std::string nextToken();
    void closeSession();
    void noticeClosedSession();

    _GDBusConnection* bus_ = nullptr;
    _GMainContext* context_ = nullptr;
    Consent consent_ = Consent::Unasked;
    std::string session_;
    unsigned closedSubscription_ = 0;
    bool closed_ = false;
    unsigned tokens_ = 0;
};

}  // namespace parlex::os
