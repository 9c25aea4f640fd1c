/*
 * Reads and serves the clipboard and the primary selection through Wayland's data-control
 * protocol. Listeners, run from the event thread once it exists, record each owner's offer and
 * each loss of Parlex's own sources in State; the public methods read that record under its mutex
 * and wait on its condition variable. Reading passes a pipe to the owner and collects what it
 * writes, while writing publishes a source whose data is handed out later, on request. The mutex
 * must not be held while reading a pipe, since the owner may be Parlex itself and its send
 * listener needs the same mutex.
 */
#include "data_control_clipboard.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <wayland-client.h>

#include "data_control_interfaces.h"
#include "wayland_globals.h"

namespace parlex::os {

namespace {

constexpr int kReadMs = 1000;
constexpr int kTakeMs = 500;
// The text formats, the preferred first: what a write offers and what a read looks for.
constexpr const char* kTextFormats[] = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain", "TEXT", "STRING"};

// The index into current, ours and changes; the device listeners pass the same 0 and 1 as
// literals.
int slot(Selection selection) { return selection == Selection::Primary ? 1 : 0; }

// Writes everything to `fd` and closes it, on a thread of its own: a reader that takes its time
// does not hold up the service.
void writeAndClose(int fd, std::string data) {
    std::thread([fd, data = std::move(data)] {
        // The descriptor comes from the reader and may be non-blocking. A full pipe would then
        // make write fail with EAGAIN, and the loop below would stop with the data cut short.
        const int flags = ::fcntl(fd, F_GETFL);
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        std::size_t done = 0;
        while (done < data.size()) {
            const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            // A write may take only part: if 65536 of 100000 bytes went, the next round offers the
            // remaining 34464.
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
    }).detach();
}

// Everything until the writer closes, nullopt when it takes longer than `timeoutMs`.
std::optional<std::string> readAll(int fd, int timeoutMs) {
    std::string data;
    // One deadline covers the whole transfer, so a writer that trickles data cannot extend the
    // wait with each piece.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char buffer[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd waiting{fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        // End of file is the only successful end. A writer that closes without writing gives an
        // empty string, which differs from the nullopt of a failure or timeout.
        if (n == 0) return data;
        data.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

// An offer of the current owner's formats, announced before it becomes a selection.
struct DataControlClipboard::Offer {
    wl_proxy* proxy = nullptr;
    std::vector<std::string> formats;
};

// What Parlex serves from a selection it took.
struct DataControlClipboard::Source {
    DataControlClipboard::State* state = nullptr;
    wl_proxy* proxy = nullptr;
    std::vector<std::pair<std::string, std::string>> formats;
    int slot = 0;
};

struct DataControlClipboard::State {
    std::mutex mutex;
    std::condition_variable changed;
    // Offers wait here, keyed by proxy, while their formats arrive; selectionChanged moves the one
    // that becomes a selection into current.
    std::map<wl_proxy*, std::unique_ptr<Offer>> announced;
    // Per selection: the current owner's offer (null: no owner), our source while we hold it, and
    // how many times the owner changed.
    std::unique_ptr<Offer> current[2];
    // A source's address is registered with libwayland as listener data, so a Source has to stay
    // at the same place until its proxy is destroyed. Moving the unique_ptr between ours and
    // replaced keeps the address.
    std::unique_ptr<Source> ours[2];
    // Sources Parlex replaced with newer ones, which serve until the compositor cancels them.
    std::vector<std::unique_ptr<Source>> replaced;
    // Counts every selection event, including those for Parlex's own writes and for a selection
    // left without an owner.
    std::uint64_t changes[2] = {0, 0};
    bool primary = false;
};

namespace {

using State = DataControlClipboard::State;

void destroyOffer(wl_proxy* offer) {
    // The flag frees the proxy along with sending the request, so the pointer must not be used
    // afterwards.
    wl_proxy_marshal_flags(offer, wlr::request::kOfferDestroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
}

void destroySource(wl_proxy* source) {
    wl_proxy_marshal_flags(source, wlr::request::kSourceDestroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
}

void offerFormat(void* data, wl_proxy* offer, const char* mimeType) {
    auto* state = static_cast<State*>(data);
    std::lock_guard lock(state->mutex);
    const auto found = state->announced.find(offer);
    if (found != state->announced.end()) found->second->formats.emplace_back(mimeType);
}
const wlr::DataControlOfferListener kOfferListener = {offerFormat};

void dataOffer(void* data, wl_proxy*, wl_proxy* offer) {
    auto* state = static_cast<State*>(data);
    // The listener is attached inside this callback because the events naming the offer's formats
    // follow directly; without it they would be dropped. libwayland takes a listener as a plain
    // array of function pointers, hence the cast.
    wl_proxy_add_listener(offer, reinterpret_cast<void (**)(void)>(const_cast<wlr::DataControlOfferListener*>(&kOfferListener)), state);
    std::lock_guard lock(state->mutex);
    state->announced[offer] = std::make_unique<DataControlClipboard::Offer>(DataControlClipboard::Offer{offer, {}});
}

void selectionChanged(State* state, int slot, wl_proxy* offer) {
    std::lock_guard lock(state->mutex);
    // The previous offer is of no use once the selection changes. Destroying it under the mutex
    // keeps receive from sending a request on a freed proxy.
    if (state->current[slot]) destroyOffer(state->current[slot]->proxy);
    state->current[slot].reset();
    if (offer) {
        const auto found = state->announced.find(offer);
        if (found != state->announced.end()) {
            state->current[slot] = std::move(found->second);
            state->announced.erase(found);
        }
    }
    ++state->changes[slot];
    state->changed.notify_all();
}

void selection(void* data, wl_proxy*, wl_proxy* offer) { selectionChanged(static_cast<State*>(data), 0, offer); }
void primarySelection(void* data, wl_proxy*, wl_proxy* offer) { selectionChanged(static_cast<State*>(data), 1, offer); }
void finished(void*, wl_proxy*) {}
// libwayland picks the function by the event's position in the protocol, so the order of the
// entries is binding.
const wlr::DataControlDeviceListener kDeviceListener = {dataOffer, selection, finished, primarySelection};

void send(void* data, wl_proxy*, const char* mimeType, int32_t fd) {
    auto* source = static_cast<DataControlClipboard::Source*>(data);
    std::string payload;
    {
        std::lock_guard lock(source->state->mutex);
        const auto found = std::ranges::find(source->formats, std::string(mimeType), &std::pair<std::string, std::string>::first);
        // A format that was not offered leaves the payload empty; the descriptor is still closed,
        // so the reader sees the end instead of waiting.
        if (found != source->formats.end()) payload = found->second;
    }
    writeAndClose(fd, std::move(payload));
}

// Another program took the selection.
void cancelled(void* data, wl_proxy* proxy) {
    auto* source = static_cast<DataControlClipboard::Source*>(data);
    State* state = source->state;
    std::lock_guard lock(state->mutex);
    destroySource(proxy);
    // This also arrives for sources Parlex replaced itself. Comparing addresses tells the cases
    // apart: only the loss of the present source clears ours, which is what ownsSelection looks
    // at. The source is freed here and must not be touched after.
    if (state->ours[source->slot].get() == source) {
        state->ours[source->slot].reset();
    } else {
        std::erase_if(state->replaced, [source](const auto& old) { return old.get() == source; });
    }
}
const wlr::DataControlSourceListener kSourceListener = {send, cancelled};

}  // namespace

DataControlClipboard::DataControlClipboard() : state_(std::make_unique<State>()) {
    display_ = wl_display_connect(nullptr);
    if (!display_) return;
    bindGlobals(display_, {{&wl_seat_interface, 1, 1, &seat_}, {&wlr::dataControlManager, 1, 2, &manager_}});
    if (!seat_ || !manager_) return;
    // The protocol has the primary selection from version 2 on; with an older manager, restore
    // leaves that selection alone.
    state_->primary = wl_proxy_get_version(manager_) >= 2;
    device_ = wl_proxy_marshal_flags(manager_, wlr::request::kGetDataDevice, &wlr::dataControlDevice,
                                     wl_proxy_get_version(manager_), 0, nullptr, seat_);
    wl_proxy_add_listener(device_, reinterpret_cast<void (**)(void)>(const_cast<wlr::DataControlDeviceListener*>(&kDeviceListener)),
                          state_.get());
    // The current selections arrive in answer to the device's creation.
    wl_display_roundtrip(display_);
    // Started after the roundtrip, which dispatches events on the calling thread. From here on the
    // listeners run concurrently with the public methods.
    events_ = std::make_unique<WaylandEventThread>(display_);
}

DataControlClipboard::~DataControlClipboard() {
    // Goes first because the rest reads State and destroys proxies without the mutex, so no
    // listener may run any more.
    events_.reset();
    if (!display_) return;
    for (int i = 0; i < 2; ++i) {
        if (state_->current[i]) destroyOffer(state_->current[i]->proxy);
        if (state_->ours[i]) destroySource(state_->ours[i]->proxy);
    }
    for (const auto& source : state_->replaced) destroySource(source->proxy);
    for (auto& [proxy, offer] : state_->announced) destroyOffer(proxy);
    if (device_) wl_proxy_marshal_flags(device_, wlr::request::kDeviceDestroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
    if (manager_) wl_proxy_marshal_flags(manager_, wlr::request::kManagerDestroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
    if (seat_) wl_proxy_destroy(seat_);
    // Sends the queued destroy requests before the connection closes.
    wl_display_flush(display_);
    wl_display_disconnect(display_);
}

bool DataControlClipboard::has(Selection selection) {
    return selection == Selection::Clipboard || state_->primary;
}

std::optional<std::string> DataControlClipboard::receive(Selection selection, const std::string& mimeType) {
    if (!device_) return std::nullopt;
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) return std::nullopt;
    {
        // Held until the request is queued, so that the event thread cannot destroy the offer in
        // between.
        std::lock_guard lock(state_->mutex);
        const auto& offer = state_->current[slot(selection)];
        if (!offer) {
            ::close(pipe[0]);
            ::close(pipe[1]);
            return std::nullopt;
        }
        wl_proxy_marshal_flags(offer->proxy, wlr::request::kReceive, nullptr, 1, 0, mimeType.c_str(), pipe[1]);
    }
    // The request must leave before the wait, or the owner never learns of the pipe. Parlex's own
    // write end is closed next, since end of file comes only when no write end is open.
    wl_display_flush(display_);
    ::close(pipe[1]);
    auto data = readAll(pipe[0], kReadMs);
    ::close(pipe[0]);
    return data;
}

std::optional<std::string> DataControlClipboard::readText(Selection selection) {
    std::vector<std::string> formats;
    {
        std::lock_guard lock(state_->mutex);
        const auto& offer = state_->current[slot(selection)];
        if (!offer) return std::nullopt;
        // Copied so that the mutex is free during receive, which locks it again; a std::mutex
        // cannot be locked twice by one thread.
        formats = offer->formats;
    }
    for (const char* format : kTextFormats) {
        // The first preferred format on offer decides: with "TEXT" and "UTF8_STRING" offered,
        // "UTF8_STRING" is read. If that read fails, no other format is tried.
        if (std::ranges::find(formats, format) != formats.end()) return receive(selection, format);
    }
    return std::nullopt;
}

void DataControlClipboard::writeText(Selection selection, const std::string& text) {
    ClipboardContents contents{true, {}};
    for (const char* format : kTextFormats) contents.formats.emplace_back(format, text);
    restore(selection, contents);
}

ClipboardContents DataControlClipboard::snapshot(Selection selection) {
    std::vector<std::string> formats;
    {
        std::lock_guard lock(state_->mutex);
        const auto& offer = state_->current[slot(selection)];
        if (!offer) return {};
        formats = offer->formats;
    }
    ClipboardContents contents{true, {}};
    for (const std::string& format : formats) {
        // A format that fails or times out is left out and the others are kept. Each has its own
        // limit of kReadMs, so three silent formats take about three seconds.
        if (auto data = receive(selection, format)) contents.formats.emplace_back(format, std::move(*data));
    }
    return contents;
}

void DataControlClipboard::restore(Selection selection, const ClipboardContents& contents) {
    if (!contents.present || !device_ || !has(selection)) return;
    const int which = slot(selection);
    // Locked from before the source exists until the wait, so that cancelled and send find it
    // fully set up and stored in ours.
    std::unique_lock lock(state_->mutex);
    auto source = std::make_unique<Source>();
    source->state = state_.get();
    source->slot = which;
    source->formats = contents.formats;
    source->proxy = wl_proxy_marshal_flags(manager_, wlr::request::kCreateDataSource, &wlr::dataControlSource,
                                           wl_proxy_get_version(manager_), 0, nullptr);
    wl_proxy_add_listener(source->proxy, reinterpret_cast<void (**)(void)>(const_cast<wlr::DataControlSourceListener*>(&kSourceListener)),
                          source.get());
    // The formats have to be announced before the source is set as the selection; the protocol
    // does not accept them later.
    for (const auto& [format, data] : contents.formats) {
        wl_proxy_marshal_flags(source->proxy, wlr::request::kSourceOffer, nullptr, 1, 0, format.c_str());
    }
    wl_proxy_marshal_flags(device_, which == 0 ? wlr::request::kSetSelection : wlr::request::kSetPrimarySelection, nullptr, 1,
                           0, source->proxy);
    // The old source may still be asked for its data until it is cancelled, so it is kept, not
    // destroyed.
    if (state_->ours[which]) state_->replaced.push_back(std::move(state_->ours[which]));
    state_->ours[which] = std::move(source);
    // Read while the mutex is still held, so the announcement cannot be counted before the wait:
    // with 3 here, the wait ends when the listener makes it 4. The wait releases the mutex, and
    // after kTakeMs the method returns all the same.
    const std::uint64_t before = state_->changes[which];
    wl_display_flush(display_);
    // Taken once the compositor announces the new selection.
    state_->changed.wait_for(lock, std::chrono::milliseconds(kTakeMs), [&] { return state_->changes[which] != before; });
}

void DataControlClipboard::restoreIfStillOurs(Selection selection, const ClipboardContents& contents) {
    if (ownsSelection(selection)) restore(selection, contents);
}

bool DataControlClipboard::ownsSelection(Selection selection) {
    std::lock_guard lock(state_->mutex);
    return state_->ours[slot(selection)] != nullptr;
}

std::uint64_t DataControlClipboard::changeCount(Selection selection) {
    std::lock_guard lock(state_->mutex);
    return state_->changes[slot(selection)];
}

bool DataControlClipboard::waitForChange(Selection selection, std::uint64_t since, int timeoutMs) {
    std::unique_lock lock(state_->mutex);
    // The condition is tested before sleeping, so a change between changeCount and this call is
    // not missed: with `since` 4 and the count already at 5, the answer is true at once.
    return state_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [&] { return state_->changes[slot(selection)] != since; });
}

}  // namespace parlex::os
