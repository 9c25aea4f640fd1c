/*
 * Reads, holds and watches the CLIPBOARD and PRIMARY selections of an X server through one
 * connection, used by one service thread. Most public calls are queued as jobs for that thread and
 * block until it has run them; waiting for a change uses just the mutex and the condition
 * variable. Between jobs the thread handles X events: it answers requests for what is held, sends
 * large replies in parts and counts owner changes. A job that waits for an answer handles these
 * events too. Without a display, reads give empty results and writes do nothing.
 */
#include "x11_clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <condition_variable>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <type_traits>

#include "os/clipboard_formats.h"
#include "x11_display.h"

namespace parlex::os {

namespace {

using SteadyClock = std::chrono::steady_clock;

// How long an owner gets to answer one conversion, and to send each further part of a large one.
constexpr auto kAnswerTimeout = std::chrono::milliseconds(500);
// A requestor that stops fetching the parts of a large reply for this long is given up.
constexpr auto kTransferIdleLimit = std::chrono::seconds(5);
// Replies above this size are sent in parts (INCR).
constexpr std::size_t kPartSize = 256 * 1024;
// The most a single read (all formats of a snapshot together) takes in.
constexpr std::size_t kReadLimit = 64 * 1024 * 1024;
// Conversions take turns among this many property names of our window.
constexpr int kReadPropertyCount = 16;

// Targets that describe or act on a selection rather than carry its contents.
constexpr const char* kMetaTargets[] = {"TARGETS", "TIMESTAMP", "MULTIPLE", "DELETE", "SAVE_TARGETS",
                                        "INSERT_SELECTION", "INSERT_PROPERTY", "LENGTH", "INCR"};

// The position in owned_ and changes_; it has to agree with indexOfAtom.
int indexOf(Selection selection) { return selection == Selection::Clipboard ? 0 : 1; }

// The target is the name a requestor asks for, the type is what the reply is labelled with; own
// makes them differ for TEXT. The data is shared so that a running transfer keeps it alive after
// the selection is lost or taken anew.
struct Format {
    Atom target;
    Atom type;
    std::shared_ptr<const std::string> data;
};

// What we serve while we hold a selection; `time` is the server time at which we took it.
struct Ownership {
    Time time = CurrentTime;
    std::vector<Format> formats;
};

// A large reply being sent to a requestor part by part.
struct Transfer {
    Window requestor;
    Atom property;
    Atom type;
    std::shared_ptr<const std::string> data;
    // Bytes written so far. Once it equals the size of the data, just the empty closing part is
    // left to send.
    std::size_t offset;
    SteadyClock::time_point lastActivity;
};

// TimedOut is kept apart from Refused because the readers give up on an owner after the first, but
// try its next target after the second.
enum class Outcome { Ok, Refused, TimedOut, TooLarge };

// The format is the width of an item in bits, and data holds the items as Xlib hands them over.
struct Reply {
    Outcome outcome = Outcome::Refused;
    Atom type = None;
    int format = 0;
    std::string data;
};

}  // namespace

// Once the thread runs, the connection, the atom caches, owned_ and transfers_ belong to it and
// need no lock. Callers share changes_, jobs_ and stopping_ with it, and these are guarded by
// mutex_.
class X11Clipboard::Service {
public:
    explicit Service(Display* display);
    ~Service();

    std::optional<std::string> readText(Selection selection);
    ClipboardContents snapshot(Selection selection);
    // Takes the selection with `formats`. `OnlyIfStillOurs` asks with the time of our last take,
    // which the server refuses when another program has taken the selection since; without a take
    // of ours on record, nothing is asked.
    enum class Take { Now, OnlyIfStillOurs };
    void own(Selection selection, std::vector<std::pair<std::string, std::string>> formats, Take take = Take::Now);
    bool owns(Selection selection);
    std::uint64_t changeCount(Selection selection);
    bool waitForChange(Selection selection, std::uint64_t since, int timeoutMs);

private:
    // Runs `job` on the service thread and returns its result.
    template <typename Job>
    std::invoke_result_t<Job&> call(Job job);

    // Everything below runs on the service thread only.
    void run();
    void dispatch(const XEvent& event);
    void drainEvents();
    std::optional<XEvent> waitForEvent(const std::function<bool(const XEvent&)>& wanted,
                                       SteadyClock::time_point deadline);

    void serve(const XSelectionRequestEvent& request);
    bool answer(const Ownership& held, const XSelectionRequestEvent& request, Atom property);
    void sendData(Window requestor, Atom property, const Format& format);
    void continueTransfer(Window requestor, Atom property);
    void endTransfer(std::vector<Transfer>::iterator transfer);
    void expireTransfers();
    void onSelectionClear(const XSelectionClearEvent& event);
    void countChange(Atom selection);

    Time serverTime();
    Reply convert(Atom selection, Atom target, std::size_t limit);
    Reply readIncrementally(Atom property, std::size_t limit);
    Reply readProperty(Atom property, std::size_t limit);

    Atom selectionAtom(Selection selection) const;
    // 0 for CLIPBOARD, 1 for PRIMARY, -1 for any other selection.
    int indexOfAtom(Atom selection) const;
    // One round trip for all of `names`.
    void internAtoms(const std::vector<std::string>& names);
    Atom internAtom(const std::string& name);
    std::string atomName(Atom atom);
    bool isMetaTarget(Atom target) const;

    Display* display_;
    Window window_;
    // Stays below 0 without the XFixes extension, and dispatch then counts no changes.
    int fixesEventBase_ = -1;
    std::size_t partSize_ = kPartSize;
    int wakeFd_ = -1;

    struct {
        Atom clipboard, targets, timestamp, incr, text, utf8, stamp;
        std::set<Atom> meta;
        std::array<Atom, kReadPropertyCount> readProperties;
    } atoms_{};
    std::map<std::string, Atom> atomsByName_;
    std::map<Atom, std::string> namesByAtom_;
    int nextReadProperty_ = 0;
    // What this thread believes it holds. The server may know better while a SelectionClear is
    // still on its way, which is why owns asks it.
    std::array<std::optional<Ownership>, 2> owned_;
    std::vector<Transfer> transfers_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::array<std::uint64_t, 2> changes_{};
    std::vector<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

X11Clipboard::Service::Service(Display* display) : display_(display) {
    const Window root = DefaultRootWindow(display_);
    // The window is not shown: it owns selections, asks for them and carries the properties in
    // which answers arrive.
    window_ = XCreateSimpleWindow(display_, root, 0, 0, 1, 1, 0, 0, 0);
    // serverTime and readIncrementally wait for PropertyNotify on this window, and a large reply
    // sent to ourselves goes on through its deletions.
    XSelectInput(display_, window_, PropertyChangeMask);

    // One round trip for every atom we know of; internAtom answers from the cache afterwards.
    std::vector<std::string> names(std::begin(kMetaTargets), std::end(kMetaTargets));
    for (std::string_view name : {std::string_view("CLIPBOARD"), std::string_view("_PARLEX_TIMESTAMP"),
                                  kUtf8Format, kMimeUtf8Format, kTextFormat}) {
        names.emplace_back(name);
    }
    for (int i = 0; i < kReadPropertyCount; ++i) names.push_back("_PARLEX_SELECTION_" + std::to_string(i));
    internAtoms(names);

    atoms_.clipboard = internAtom("CLIPBOARD");
    atoms_.targets = internAtom("TARGETS");
    atoms_.timestamp = internAtom("TIMESTAMP");
    atoms_.incr = internAtom("INCR");
    atoms_.text = internAtom(std::string(kTextFormat));
    atoms_.utf8 = internAtom(std::string(kUtf8Format));
    atoms_.stamp = internAtom("_PARLEX_TIMESTAMP");
    for (const char* name : kMetaTargets) atoms_.meta.insert(internAtom(name));
    for (int i = 0; i < kReadPropertyCount; ++i) {
        atoms_.readProperties[i] = internAtom("_PARLEX_SELECTION_" + std::to_string(i));
    }

    int errorBase = 0;
    if (XFixesQueryExtension(display_, &fixesEventBase_, &errorBase)) {
        int major = 5, minor = 0;
        // XFixes wants the client to state its version before its other requests.
        XFixesQueryVersion(display_, &major, &minor);
        for (Atom selection : {atoms_.clipboard, XA_PRIMARY}) {
            // Destroyed windows and closed clients are watched too, so a selection that loses its
            // owner without getting a new one also counts as a change.
            XFixesSelectSelectionInput(display_, root, selection,
                                       XFixesSetSelectionOwnerNotifyMask |
                                           XFixesSelectionWindowDestroyNotifyMask |
                                           XFixesSelectionClientCloseNotifyMask);
        }
    } else {
        fixesEventBase_ = -1;
    }

    // Both limits are in units of 4 bytes, and 0 means that the server takes no extended requests.
    // The 1024 bytes leave room for the request's own header: a limit of 65535 units gives 262140
    // - 1024 = 261116 bytes a part, while a much larger limit gives kPartSize, 262144.
    long maxRequestUnits = XExtendedMaxRequestSize(display_);
    if (maxRequestUnits == 0) maxRequestUnits = XMaxRequestSize(display_);
    partSize_ = std::min(kPartSize, static_cast<std::size_t>(maxRequestUnits) * 4 - 1024);

    // Writes add up in the counter, so one read takes in several wake-ups. Nonblocking, so that
    // neither side can get stuck on it.
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    XFlush(display_);
    // Started last, because run uses the fields set above without a lock.
    thread_ = std::thread([this] { run(); });
}

X11Clipboard::Service::~Service() {
    {
        // The flag is set before the wake-up, so the thread finds it on its next turn. The
        // connection and the descriptor are closed after the join, as the thread uses both until
        // it returns.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    const std::uint64_t one = 1;
    (void)!write(wakeFd_, &one, sizeof one);
    thread_.join();
    closeX11Display(display_);
    close(wakeFd_);
}

template <typename Job>
std::invoke_result_t<Job&> X11Clipboard::Service::call(Job job) {
    // The task, and whatever the job refers to, stay on the caller's stack, which works because
    // the caller waits here for the result. An exception from the job comes out of get. A job must
    // not use call itself: it would wait for the thread it runs on.
    std::packaged_task<std::invoke_result_t<Job&>()> task(std::move(job));
    auto result = task.get_future();
    {
        std::lock_guard lock(mutex_);
        // std::function needs something it can copy, and a packaged_task cannot be copied, so the
        // queue holds a reference to it.
        jobs_.emplace_back([&task] { task(); });
    }
    const std::uint64_t one = 1;
    (void)!write(wakeFd_, &one, sizeof one);
    return result.get();
}

void X11Clipboard::Service::run() {
    for (;;) {
        std::vector<std::function<void()>> jobs;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            // The jobs are taken out so that they run without the lock: a job that handles events
            // may reach countChange, which locks the same mutex.
            jobs.swap(jobs_);
        }
        for (auto& job : jobs) job();
        expireTransfers();
        // Has to come before poll. A job's round trips may have moved events from the socket into
        // Xlib's own queue, where poll does not see them. XPending also sends the requests still
        // buffered.
        drainEvents();

        // Once the X server is gone its socket only reports the hang-up: wait for jobs alone, which
        // then fail at once, so that nobody waiting on one hangs.
        std::array<pollfd, 2> fds{{{wakeFd_, POLLIN, 0}, {ConnectionNumber(display_), POLLIN, 0}}};
        const nfds_t watched = x11ConnectionLost() ? 1 : fds.size();
        // While a transfer runs, the thread wakes at least once a second, so that expireTransfers
        // can drop a requestor that has gone silent. Otherwise it sleeps until a job or an event
        // comes.
        poll(fds.data(), watched, transfers_.empty() || watched == 1 ? -1 : 1000);
        if (fds[0].revents & POLLIN) {
            // Reading sets the counter back to 0; without it the next poll would return at once.
            std::uint64_t count;
            (void)!read(wakeFd_, &count, sizeof count);
        }
    }
}

void X11Clipboard::Service::dispatch(const XEvent& event) {
    switch (event.type) {
    case SelectionRequest:
        serve(event.xselectionrequest);
        break;
    case SelectionClear:
        onSelectionClear(event.xselectionclear);
        break;
    case PropertyNotify:
        // A requestor deletes the property when it has read a part. Notices of a new value, such
        // as those for our own writes, ask for nothing.
        if (event.xproperty.state == PropertyDelete) {
            continueTransfer(event.xproperty.window, event.xproperty.atom);
        }
        break;
    default:
        // The server assigns the number of this event at run time, so it cannot be a case label.
        if (fixesEventBase_ >= 0 && event.type == fixesEventBase_ + XFixesSelectionNotify) {
            countChange(reinterpret_cast<const XFixesSelectionNotifyEvent&>(event).selection);
        }
        break;
    }
}

void X11Clipboard::Service::drainEvents() {
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        dispatch(event);
    }
}

// Handles every event as usual while waiting for the wanted one, so that requests for what we own
// are answered meanwhile (also our own requests, when we read a selection we hold).
std::optional<XEvent> X11Clipboard::Service::waitForEvent(
    const std::function<bool(const XEvent&)>& wanted, SteadyClock::time_point deadline) {
    for (;;) {
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            // The wanted event is handled as well before it is returned, so waiting for it does
            // not take away its usual effect.
            dispatch(event);
            if (wanted(event)) return event;
        }
        // Rounded up: with 0.4 ms left, poll waits 1 ms, where rounding down would end the wait
        // early. The queue is emptied before the time is looked at, so an event that has already
        // arrived is found even past the deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
        if (left.count() <= 0 || x11ConnectionLost()) return std::nullopt;
        pollfd fd{ConnectionNumber(display_), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left.count()));
    }
}

void X11Clipboard::Service::serve(const XSelectionRequestEvent& request) {
    XEvent event{};
    XSelectionEvent& reply = event.xselection;
    reply.type = SelectionNotify;
    reply.display = display_;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    // None tells the requestor that it was refused. It is replaced after answer has written the
    // data, so a requestor told of a property finds it filled.
    reply.property = None;

    // Clients older than ICCCM 2 name no property: the target itself is used.
    const Atom property = request.property == None ? request.target : request.property;
    const int index = indexOfAtom(request.selection);
    if (index >= 0 && owned_[index]) {
        const Ownership& held = *owned_[index];
        // A request dated before our take was meant for the earlier owner. If we took the
        // selection at 5000, a request of 4990 is refused and one of 5000 is answered. CurrentTime
        // is 0 and would fail the comparison, so it is let through by name.
        const bool madeWhileOwned = request.time == CurrentTime || request.time >= held.time;
        if (madeWhileOwned && answer(held, request, property)) reply.property = property;
    }
    // Sent for a refusal too, so that the requestor need not wait for its own timeout.
    XSendEvent(display_, request.requestor, False, NoEventMask, &event);
}

bool X11Clipboard::Service::answer(const Ownership& held, const XSelectionRequestEvent& request,
                                   Atom property) {
    if (request.target == atoms_.targets) {
        // The two targets answered from here are listed along with the formats held.
        std::vector<Atom> targets{atoms_.targets, atoms_.timestamp};
        for (const auto& format : held.formats) targets.push_back(format.target);
        XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets.data()),
                        static_cast<int>(targets.size()));
        return true;
    }
    if (request.target == atoms_.timestamp) {
        // For format 32 Xlib reads an array of longs, whatever the size of an item on the wire.
        // Atom is such a type already, so the list above goes in as it is.
        const long time = static_cast<long>(held.time);
        XChangeProperty(display_, request.requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&time), 1);
        return true;
    }
    for (const auto& format : held.formats) {
        if (format.target == request.target) {
            sendData(request.requestor, property, format);
            return true;
        }
    }
    return false;
}

void X11Clipboard::Service::sendData(Window requestor, Atom property, const Format& format) {
    const std::string& data = *format.data;
    if (data.size() <= partSize_) {
        XChangeProperty(display_, requestor, property, format.type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data.data()),
                        static_cast<int>(data.size()));
        return;
    }
    // Announce the size; each deletion of the property by the requestor asks for the next part.
    if (requestor != window_) XSelectInput(display_, requestor, PropertyChangeMask);
    const long size = static_cast<long>(data.size());
    XChangeProperty(display_, requestor, property, atoms_.incr, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&size), 1);
    // Nothing of the data has been sent yet: the deletion of the announcement brings the first
    // part. The entry shares the data instead of copying it.
    transfers_.push_back({requestor, property, format.type, format.data, 0, SteadyClock::now()});
}

void X11Clipboard::Service::continueTransfer(Window requestor, Atom property) {
    const auto transfer = std::find_if(transfers_.begin(), transfers_.end(), [&](const Transfer& t) {
        return t.requestor == requestor && t.property == property;
    });
    // Every deletion that dispatch sees ends up here, also those of the properties we read into,
    // so finding no transfer is normal.
    if (transfer == transfers_.end()) return;
    // With parts of 256 KiB, 600 KiB go out as 256, 256 and 88, and the next deletion gets a
    // length of 0, the closing part.
    const std::size_t length = std::min(partSize_, transfer->data->size() - transfer->offset);
    XChangeProperty(display_, requestor, property, transfer->type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(transfer->data->data() + transfer->offset),
                    static_cast<int>(length));
    transfer->offset += length;
    transfer->lastActivity = SteadyClock::now();
    // The empty part just written ends the transfer.
    if (length == 0) endTransfer(transfer);
}

void X11Clipboard::Service::endTransfer(std::vector<Transfer>::iterator transfer) {
    // Copied first, because erasing makes the iterator invalid.
    const Window requestor = transfer->requestor;
    transfers_.erase(transfer);
    const bool stillSending = std::any_of(transfers_.begin(), transfers_.end(),
                                          [&](const Transfer& t) { return t.requestor == requestor; });
    // One requestor may be fetching several properties at once, so we stop listening to it after
    // the last of them. Our own window must keep its event mask, on which serverTime and the reads
    // depend.
    if (requestor != window_ && !stillSending) XSelectInput(display_, requestor, NoEventMask);
}

void X11Clipboard::Service::expireTransfers() {
    const auto now = SteadyClock::now();
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        if (now - it->lastActivity > kTransferIdleLimit) {
            endTransfer(it);
            // Erasing from the vector makes the iterator invalid, so the scan starts over. It
            // comes to an end because each restart follows a removal.
            it = transfers_.begin();
        } else {
            ++it;
        }
    }
}

void X11Clipboard::Service::onSelectionClear(const XSelectionClearEvent& event) {
    const int index = indexOfAtom(event.selection);
    if (index < 0) return;
    // A clear older than our ownership belongs to an earlier time we held the selection.
    auto& held = owned_[index];
    if (held && event.time >= held->time) held.reset();
}

void X11Clipboard::Service::countChange(Atom selection) {
    const int index = indexOfAtom(selection);
    if (index < 0) return;
    {
        std::lock_guard lock(mutex_);
        ++changes_[index];
    }
    // All waiters are woken because they may watch different selections; each then tests its own
    // count.
    changed_.notify_all();
}

// A server time stamp for taking ownership: appending nothing to a property of our own window
// makes the server report the current time in a PropertyNotify.
Time X11Clipboard::Service::serverTime() {
    const unsigned char nothing = 0;
    XChangeProperty(display_, window_, atoms_.stamp, XA_INTEGER, 8, PropModeAppend, &nothing, 0);
    const auto event = waitForEvent(
        [&](const XEvent& e) {
            return e.type == PropertyNotify && e.xproperty.window == window_ &&
                   e.xproperty.atom == atoms_.stamp;
        },
        SteadyClock::now() + kAnswerTimeout);
    // If no stamp came in time, own goes on with CurrentTime, which the server takes as now. Being
    // 0, it also lets every later request and clear pass the time comparisons.
    return event ? event->xproperty.time : CurrentTime;
}

Reply X11Clipboard::Service::convert(Atom selection, Atom target, std::size_t limit) {
    // A fresh property per conversion, so that a late answer to an abandoned one is not mistaken
    // for this one's.
    const Atom property = atoms_.readProperties[nextReadProperty_];
    // The names go round, so one is used again after 16 conversions.
    nextReadProperty_ = (nextReadProperty_ + 1) % kReadPropertyCount;
    // Removes what a late answer may have left under this name before the owner is asked to write
    // there.
    XDeleteProperty(display_, window_, property);
    XConvertSelection(display_, selection, target, property, window_, CurrentTime);
    const auto notify = waitForEvent(
        [&](const XEvent& e) {
            // A refusal names no property, so it can be matched by selection and target alone.
            return e.type == SelectionNotify && e.xselection.requestor == window_ &&
                   e.xselection.selection == selection && e.xselection.target == target &&
                   (e.xselection.property == property || e.xselection.property == None);
        },
        SteadyClock::now() + kAnswerTimeout);
    if (!notify) return {Outcome::TimedOut};
    if (notify->xselection.property == None) return {Outcome::Refused};
    Reply reply = readProperty(property, limit);
    if (reply.outcome != Outcome::Ok || reply.type != atoms_.incr) return reply;
    // The size in the announcement is not used: the limit is checked against the parts as they
    // arrive.
    return readIncrementally(property, limit);
}

// Reading the INCR announcement deleted the property, which asks the owner for the first part;
// each part read (and deleted) asks for the next, and an empty part ends the data.
Reply X11Clipboard::Service::readIncrementally(Atom property, std::size_t limit) {
    Reply whole{Outcome::Ok};
    for (;;) {
        // The deadline is set anew for each part, so a large transfer may take far longer in total
        // as long as the parts keep coming.
        const auto event = waitForEvent(
            [&](const XEvent& e) {
                return e.type == PropertyNotify && e.xproperty.window == window_ &&
                       e.xproperty.atom == property && e.xproperty.state == PropertyNewValue;
            },
            SteadyClock::now() + kAnswerTimeout);
        if (!event) return {Outcome::TimedOut};
        // Each part may use just what the earlier ones left of the limit, so the total cannot pass
        // it.
        Reply part = readProperty(property, limit - whole.data.size());
        if (part.outcome != Outcome::Ok) return part;
        // Tested before type and format are taken over, so they stay those of the last real part.
        // When no data came at all the format is still 0, and the readers, which want 8, pass over
        // the reply.
        if (part.data.empty()) return whole;
        whole.type = part.type;
        whole.format = part.format;
        whole.data += part.data;
    }
}

Reply X11Clipboard::Service::readProperty(Atom property, std::size_t limit) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length is in units of 4 bytes, and the extra unit makes an excess visible. A limit of 10
    // asks for 3 units, or 12 bytes: a property of 11 bytes comes whole and fails the size test
    // below, one of 20 leaves 8 in `after`.
    if (XGetWindowProperty(display_, window_, property, 0, static_cast<long>(limit / 4 + 1), True,
                           AnyPropertyType, &type, &format, &count, &after, &data) != Success) {
        return {Outcome::Refused};
    }
    // A property that does not exist is no error to Xlib: it gives type None, format 0 and no
    // data, so the result is Ok but empty.
    Reply reply{Outcome::Ok, type, format};
    if (data != nullptr) {
        // Xlib hands 32-bit items over as longs.
        const std::size_t unit = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
        reply.data.assign(reinterpret_cast<const char*>(data), count * unit);
        XFree(data);
    }
    if (after > 0 || reply.data.size() > limit) {
        // The read above deletes a property just when it reached the end, so one read in part is
        // removed here.
        XDeleteProperty(display_, window_, property);
        return {Outcome::TooLarge};
    }
    return reply;
}

Atom X11Clipboard::Service::selectionAtom(Selection selection) const {
    return selection == Selection::Clipboard ? atoms_.clipboard : XA_PRIMARY;
}

int X11Clipboard::Service::indexOfAtom(Atom selection) const {
    return selection == atoms_.clipboard ? 0 : selection == XA_PRIMARY ? 1 : -1;
}

void X11Clipboard::Service::internAtoms(const std::vector<std::string>& names) {
    std::vector<char*> raw;
    for (const std::string& name : names) raw.push_back(const_cast<char*>(name.c_str()));
    std::vector<Atom> atoms(names.size());
    // False makes the server create names it does not know yet. If the call fails the caches stay
    // empty, and internAtom asks for each name when it is needed.
    if (!XInternAtoms(display_, raw.data(), static_cast<int>(raw.size()), False, atoms.data())) return;
    for (std::size_t i = 0; i < names.size(); ++i) {
        atomsByName_.emplace(names[i], atoms[i]);
        namesByAtom_.emplace(atoms[i], names[i]);
    }
}

Atom X11Clipboard::Service::internAtom(const std::string& name) {
    const auto known = atomsByName_.find(name);
    if (known != atomsByName_.end()) return known->second;
    const Atom atom = XInternAtom(display_, name.c_str(), False);
    atomsByName_.emplace(name, atom);
    namesByAtom_.emplace(atom, name);
    return atom;
}

std::string X11Clipboard::Service::atomName(Atom atom) {
    const auto known = namesByAtom_.find(atom);
    if (known != namesByAtom_.end()) return known->second;
    std::string name;
    // When the server gives no name the result is empty and nothing is cached.
    if (char* raw = XGetAtomName(display_, atom)) {
        name = raw;
        XFree(raw);
        atomsByName_.emplace(name, atom);
        namesByAtom_.emplace(atom, name);
    }
    return name;
}

bool X11Clipboard::Service::isMetaTarget(Atom target) const {
    // None is no target at all, so a 0 in an owner's list is passed over like the meta targets.
    return target == None || atoms_.meta.count(target) > 0;
}

std::optional<std::string> X11Clipboard::Service::readText(Selection selection) {
    return call([&]() -> std::optional<std::string> {
        const Atom atom = selectionAtom(selection);
        // Without an owner each conversion would just be refused, so one question saves up to
        // three.
        if (XGetSelectionOwner(display_, atom) == None) return std::nullopt;
        // In order of preference: Latin-1 comes last, as it can carry the fewest characters.
        for (std::string_view name : {kUtf8Format, kMimeUtf8Format, kLatin1Format}) {
            Reply reply = convert(atom, internAtom(std::string(name)), kReadLimit);
            if (reply.outcome == Outcome::TimedOut) return std::nullopt;
            if (reply.outcome == Outcome::Ok && reply.format == 8) {
                // Wrapped as contents with a single format, so that text() gets the name along
                // with the bytes.
                return ClipboardContents{true, {{std::string(name), std::move(reply.data)}}}.text();
            }
        }
        return std::nullopt;
    });
}

ClipboardContents X11Clipboard::Service::snapshot(Selection selection) {
    return call([&] {
        ClipboardContents contents;
        const Atom atom = selectionAtom(selection);
        if (XGetSelectionOwner(display_, atom) == None) return contents;
        const Reply listed = convert(atom, atoms_.targets, kReadLimit);
        if (listed.outcome == Outcome::TimedOut) return contents;
        // Set as soon as the owner has answered, even with a refusal. With no owner, or one that
        // timed out, it stays false, and restore then leaves the selection alone.
        contents.present = true;

        // An owner that cannot list its targets may still answer for text.
        std::vector<Atom> targets{atoms_.utf8, XA_STRING};
        if (listed.outcome == Outcome::Ok && listed.format == 32) {
            // Items of format 32 arrive as longs, the size of an Atom: on a 64-bit system 24 bytes
            // are 3 targets.
            targets.resize(listed.data.size() / sizeof(Atom));
            std::memcpy(targets.data(), listed.data.data(), targets.size() * sizeof(Atom));
        }
        // One limit for all formats. After an image of 40 MiB, 24 MiB are left: a format of 30 MiB
        // is then skipped as TooLarge, while a short text after it still fits.
        std::size_t room = kReadLimit;
        std::set<Atom> seen;
        for (Atom target : targets) {
            // An owner may list a target twice; the set lets the first through.
            if (isMetaTarget(target) || !seen.insert(target).second) continue;
            Reply reply = convert(atom, target, room);
            // An owner that missed one deadline is taken for hung: keep what it gave so far.
            if (reply.outcome == Outcome::TimedOut) break;
            // Only byte data is kept: 32-bit data names server resources of the owner.
            if (reply.outcome != Outcome::Ok || reply.format != 8) continue;
            // Cannot drop below 0, since convert returns Ok just for data within the limit it was
            // given.
            room -= reply.data.size();
            contents.formats.emplace_back(atomName(target), std::move(reply.data));
        }
        return contents;
    });
}

void X11Clipboard::Service::own(Selection selection, std::vector<std::pair<std::string, std::string>> formats,
                                Take take) {
    call([&] {
        auto& slot = owned_[indexOf(selection)];
        if (take == Take::OnlyIfStillOurs && !slot) return;
        Ownership held;
        for (auto& [name, data] : formats) {
            const Atom target = internAtom(name);
            // TEXT asks for text in any encoding; ours is UTF-8.
            const Atom type = target == atoms_.text ? atoms_.utf8 : target;
            // Formats with the same data (the text under its several names) share one copy.
            std::shared_ptr<const std::string> shared;
            for (const Format& earlier : held.formats) {
                if (*earlier.data == data) shared = earlier.data;
            }
            if (!shared) shared = std::make_shared<const std::string>(std::move(data));
            held.formats.push_back({target, type, std::move(shared)});
        }
        // The server ignores a take dated before the last change of owner. If we took the
        // selection at 5000 and another program did at 6000, asking again with 5000 changes
        // nothing, where a fresh stamp would take it away from that program.
        held.time = take == Take::OnlyIfStillOurs ? slot->time : serverTime();
        const Atom atom = selectionAtom(selection);
        XSetSelectionOwner(display_, atom, window_, held.time);
        // XSetSelectionOwner reports no result, so the server is asked who owns the selection now.
        // When it is not us the old record goes too, and we stop answering for its data.
        if (XGetSelectionOwner(display_, atom) == window_) {
            slot = std::move(held);
        } else {
            slot.reset();
        }
        // Count our own ownership change before answering.
        drainEvents();
    });
}

bool X11Clipboard::Service::owns(Selection selection) {
    return call([&] {
        auto& held = owned_[indexOf(selection)];
        // Asks the server, because the SelectionClear that tells of a loss may not have been
        // handled yet.
        if (held && XGetSelectionOwner(display_, selectionAtom(selection)) != window_) held.reset();
        return held.has_value();
    });
}

std::uint64_t X11Clipboard::Service::changeCount(Selection selection) {
    // Take in every change the server made before this call.
    call([&] {
        // Once the server has answered, the events it sent earlier are in Xlib's queue, where
        // drainEvents counts them.
        XSync(display_, False);
        drainEvents();
    });
    // Locked after the job is done: countChange takes the same mutex on the service thread, so
    // holding it during call would block both.
    std::lock_guard lock(mutex_);
    return changes_[indexOf(selection)];
}

// Runs on the caller's thread, which leaves the service thread free to receive the change. The
// count is compared with the one given, so a change made between changeCount and this call returns
// at once. False means that the time ran out.
bool X11Clipboard::Service::waitForChange(Selection selection, std::uint64_t since, int timeoutMs) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return changes_[indexOf(selection)] != since; });
}

X11Clipboard::X11Clipboard(Latin1Copy latin1) : latin1_(latin1) {
    // The service takes the connection over and closes it in its destructor. If none can be
    // opened, service_ stays null, which the methods below test for.
    if (Display* display = openX11Display()) service_ = std::make_unique<Service>(display);
}

X11Clipboard::~X11Clipboard() = default;

bool X11Clipboard::connected() const { return service_ != nullptr; }

std::optional<std::string> X11Clipboard::readText(Selection selection) {
    return service_ ? service_->readText(selection) : std::nullopt;
}

void X11Clipboard::writeText(Selection selection, const std::string& text) {
    if (service_) service_->own(selection, textFormats(text, latin1_));
}

ClipboardContents X11Clipboard::snapshot(Selection selection) {
    return service_ ? service_->snapshot(selection) : ClipboardContents{};
}

void X11Clipboard::restore(Selection selection, const ClipboardContents& contents) {
    // Contents that were not present are not written, so the current owner keeps the selection.
    if (service_ && contents.present) service_->own(selection, contents.formats);
}

void X11Clipboard::restoreIfStillOurs(Selection selection, const ClipboardContents& contents) {
    if (service_ && contents.present) service_->own(selection, contents.formats, Service::Take::OnlyIfStillOurs);
}

bool X11Clipboard::ownsSelection(Selection selection) {
    return service_ && service_->owns(selection);
}

std::uint64_t X11Clipboard::changeCount(Selection selection) {
    return service_ ? service_->changeCount(selection) : 0;
}

bool X11Clipboard::waitForChange(Selection selection, std::uint64_t since, int timeoutMs) {
    return service_ && service_->waitForChange(selection, since, timeoutMs);
}

}  // namespace parlex::os
