// The X11 clipboard against another program that owns the clipboard and answers as the input says:
// any list of targets (meta targets, None, atoms that do not exist), each target's data in any type
// and format, refused, or sent in INCR parts of any sizes. Parlex takes a snapshot and reads the
// text, then restores the snapshot and serves it to a third program, which reads every format back,
// large ones in parts. Checked: the snapshot holds exactly the owner's byte formats with their data,
// the text is the one the preferred text format gives, and the restored clipboard serves the snapshot
// byte for byte. Needs DISPLAY (run inside scripts/test-session); without one it exits with 4.
#include <fuzzer/FuzzedDataProvider.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/clipboard.h"
#include "platform/x11/x11_clipboard.h"
#include "platform/x11/x11_display.h"

namespace {

using namespace parlex::os;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "clipboard fuzz: %s\n", what.c_str());
    std::abort();
}

// The exit status without a display, which CTest takes for a skipped test.
constexpr int kNoDisplay = 4;

// Large enough that Parlex's snapshot reads it in parts and serves it back in parts.
constexpr std::size_t kLargeSize = 300 * 1024;

// How the owner answers one target.
struct Answer {
    // A refusal is sent as a reply whose property is None.
    bool refuse = false;
    Atom type = None;
    // Bits per item: 8, 16 or 32. The bytes must be a whole number of such items.
    int format = 8;
    std::string bytes;
    bool incremental = false;
    // Must not be empty for an incremental answer, since continueTransfer takes an index modulo
    // the count.
    std::vector<std::size_t> partSizes;  // INCR: the sizes of the parts, cycled until the data is sent
};

// Everything the owner does for one input. It is replaced as a whole, under the owner's mutex.
struct Script {
    std::vector<Atom> targets;  // the TARGETS list as offered
    bool targetsRefused = false;
    std::map<Atom, Answer> answers;  // targets without an entry are refused
};

Atom atomOf(Display* display, const char* name) { return XInternAtom(display, name, False); }

// Gives an empty name for None and for an atom the server does not know. In the second case the
// server raises BadAtom, so this needs an X error handler that does not exit the process as Xlib's
// default does.
std::string nameOf(Display* display, Atom atom) {
    std::string name;
    if (char* raw = atom == None ? nullptr : XGetAtomName(display, atom)) {
        name = raw;
        XFree(raw);
    }
    return name;
}

bool waitReadable(Display* display, Clock::time_point deadline) {
    // XPending has to come before poll: it flushes pending requests and finds events Xlib has
    // already read, which no longer make the socket readable. The loop goes round again because a
    // wake-up need not bring a complete event, and the time left shrinks towards the one deadline.
    while (XPending(display) == 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left));
    }
    return true;
}

// Sets a property from bytes in the given format; 32-bit items go to Xlib as longs.
void putProperty(Display* display, Window window, Atom property, Atom type, int format, const std::string& bytes) {
    if (format == 32) {
        // Xlib expects format 32 as an array of long, even where a long has eight bytes. Eight
        // packed bytes therefore become two longs; handing over the packed bytes directly would
        // make Xlib read past their end.
        std::vector<long> items(bytes.size() / 4);
        for (std::size_t i = 0; i < items.size(); ++i) {
            std::uint32_t item;
            std::memcpy(&item, bytes.data() + i * 4, 4);
            items[i] = static_cast<long>(item);
        }
        XChangeProperty(display, window, property, type, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(items.data()), static_cast<int>(items.size()));
    } else {
        // The length is counted in items, not bytes: 6 bytes in format 16 are 3 items.
        const int unit = format / 8;
        XChangeProperty(display, window, property, type, format, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size() / unit));
    }
}

// The other program: owns CLIPBOARD on its own connection and thread and answers by the script.
class ScriptedOwner {
public:
    // The connection, window, atoms and wake descriptor are ready before the thread starts using
    // them. The thread has no way to end, so the object must live as long as the process:
    // destroying a joinable std::thread calls std::terminate.
    ScriptedOwner() : display_(openX11Display()) {
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        clipboard_ = atomOf(display_, "CLIPBOARD");
        targets_ = atomOf(display_, "TARGETS");
        incr_ = atomOf(display_, "INCR");
        XSync(display_, False);
        wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        thread_ = std::thread([this] { run(); });
    }

    // Takes the clipboard with a new script; returns once the server has made us the owner.
    void own(Script script) {
        // The fuzz thread stores the script and the request under the lock, then wakes the owner
        // thread through the eventfd. The wait releases the mutex, which the owner thread needs in
        // order to take the clipboard and clear ownRequested_.
        std::unique_lock lock(mutex_);
        script_ = std::move(script);
        ownRequested_ = true;
        const std::uint64_t one = 1;
        (void)!write(wake_, &one, sizeof one);
        done_.wait(lock, [&] { return !ownRequested_; });
    }

private:
    // One INCR answer under way. It holds its own copy of the answer, so the data does not depend
    // on script_ staying the same; offset counts bytes sent and part counts the parts.
    struct Transfer {
        Window requestor;
        Atom property;
        Answer answer;
        std::size_t offset = 0;
        std::size_t part = 0;
        bool ended = false;
    };

    void run() {
        for (;;) {
            {
                std::lock_guard lock(mutex_);
                if (ownRequested_) {
                    // Unfinished transfers belong to the previous script. If kept, a late property
                    // deletion could still draw old data from them.
                    transfers_.clear();
                    XSetSelectionOwner(display_, clipboard_, window_, CurrentTime);
                    XSync(display_, False);
                    // Asks the server who owns the selection before own is released, so the caller
                    // never reads the clipboard of an earlier owner.
                    if (XGetSelectionOwner(display_, clipboard_) != window_) fail("the owner could not take the clipboard");
                    ownRequested_ = false;
                    done_.notify_all();
                }
            }
            // Empties Xlib's queue before sleeping, as queued events would not wake poll. The last
            // XPending call also flushes the replies that serve has written.
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == SelectionRequest) serve(event.xselectionrequest);
                // In the INCR protocol the requestor deletes the property to ask for the next
                // part.
                if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete) {
                    continueTransfer(event.xproperty.window, event.xproperty.atom);
                }
            }
            std::array<pollfd, 2> fds{{{wake_, POLLIN, 0}, {ConnectionNumber(display_), POLLIN, 0}}};
            poll(fds.data(), fds.size(), -1);
            if (fds[0].revents & POLLIN) {
                // Resets the counter to zero, otherwise poll would return at once from then on.
                // Its value does not matter, since the top of the loop looks at ownRequested_.
                std::uint64_t count;
                (void)!read(wake_, &count, sizeof count);
            }
        }
    }

    void serve(const XSelectionRequestEvent& request) {
        XEvent event{};
        XSelectionEvent& reply = event.xselection;
        reply.type = SelectionNotify;
        reply.requestor = request.requestor;
        reply.selection = request.selection;
        reply.target = request.target;
        reply.time = request.time;
        // The reply starts as a refusal; only a branch that has written data puts the property in.
        reply.property = None;
        // Older clients may leave the property as None, and the convention is then to use the
        // target's atom as the property.
        const Atom property = request.property == None ? request.target : request.property;
        std::lock_guard lock(mutex_);
        // A refused TARGETS falls through to the lookup below, which finds nothing because
        // scriptFrom gives meta targets no answer.
        if (request.target == targets_ && !script_.targetsRefused) {
            std::string list;
            for (Atom target : script_.targets) {
                // Packed into four bytes per atom, the form putProperty expects for format 32.
                const auto item = static_cast<std::uint32_t>(target);
                list.append(reinterpret_cast<const char*>(&item), 4);
            }
            putProperty(display_, request.requestor, property, XA_ATOM, 32, list);
            reply.property = property;
        } else if (const auto found = script_.answers.find(request.target);
                   found != script_.answers.end() && !found->second.refuse) {
            const Answer& answer = found->second;
            if (answer.incremental) {
                // Selected before the INCR property is written, so the requestor's first deletion
                // cannot be missed. Event masks are kept per client, so this leaves the
                // requestor's own selection on the window alone.
                XSelectInput(display_, request.requestor, PropertyChangeMask);
                // INCR carries a size as its value; the data itself follows in parts.
                const long size = static_cast<long>(answer.bytes.size());
                XChangeProperty(display_, request.requestor, property, incr_, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(&size), 1);
                transfers_.push_back({request.requestor, property, answer});
            } else {
                putProperty(display_, request.requestor, property, answer.type, answer.format, answer.bytes);
            }
            reply.property = property;
        }
        // Sent after the property is written, so the requestor finds the data there when the
        // notice arrives.
        XSendEvent(display_, request.requestor, False, NoEventMask, &event);
    }

    // Sends the next part for this window and property; a deletion matching no transfer is
    // ignored. Ten 8-bit bytes with a part size of 4 go out as 4, 4 and 2, and the next deletion
    // gets an empty part that ends the transfer.
    void continueTransfer(Window requestor, Atom property) {
        for (auto it = transfers_.begin(); it != transfers_.end(); ++it) {
            if (it->requestor != requestor || it->property != property) continue;
            Transfer& transfer = *it;
            const Answer& answer = transfer.answer;
            const std::size_t unit = static_cast<std::size_t>(answer.format / 8);
            const std::size_t wanted = answer.partSizes[transfer.part++ % answer.partSizes.size()];
            std::size_t length = std::min(wanted, answer.bytes.size() - transfer.offset);
            // Keeps whole items together: a wanted 5 bytes in format 16 become 4.
            length -= length % unit;
            // A part that would be empty before the end is made one unit long: empty ends the data.
            if (length == 0 && transfer.offset < answer.bytes.size()) length = unit;
            putProperty(display_, requestor, property, answer.type, answer.format,
                        answer.bytes.substr(transfer.offset, length));
            transfer.offset += length;
            // Length is zero only once all the data is out, and the empty property just written
            // has told the requestor so. The references into the vector are invalid from here on,
            // hence the immediate return.
            if (length == 0) transfers_.erase(it);
            return;
        }
    }

    Display* display_;
    Window window_;
    Atom clipboard_, targets_, incr_;
    int wake_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool ownRequested_ = false;
    Script script_;
    std::vector<Transfer> transfers_;
    std::thread thread_;
};

// A third program that reads what Parlex serves, on the fuzz thread.
class Reader {
public:
    Reader() : display_(openX11Display()) {
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        // Needed for the notices that announce each new INCR part.
        XSelectInput(display_, window_, PropertyChangeMask);
        property_ = atomOf(display_, "FUZZ_READ");
        clipboard_ = atomOf(display_, "CLIPBOARD");
        incr_ = atomOf(display_, "INCR");
        XSync(display_, False);
    }

    Display* display() const { return display_; }

    // The owner's answer for `target` as bytes of 8-bit data, nullopt when refused; fails on silence.
    std::optional<std::string> read(Atom target) {
        // Removes anything an earlier read left, so take cannot return old data.
        XDeleteProperty(display_, window_, property_);
        XConvertSelection(display_, clipboard_, target, property_, window_, CurrentTime);
        // Matching the target skips property notices and replies to other targets.
        const auto notify = waitFor([&](const XEvent& e) { return e.type == SelectionNotify && e.xselection.target == target; });
        if (notify.xselection.property == None) return std::nullopt;
        // take deletes the property while reading it, which for INCR also asks for the first part.
        auto [type, data] = take();
        if (type != incr_) return data;
        std::string whole;
        for (;;) {
            // The notice for the INCR property itself came before SelectionNotify and was dropped
            // by the first wait, so a new value seen here is a part.
            waitFor([&](const XEvent& e) {
                return e.type == PropertyNotify && e.xproperty.atom == property_ && e.xproperty.state == PropertyNewValue;
            });
            auto [partType, part] = take();
            // An empty part marks the end and adds nothing.
            if (part.empty()) return whole;
            whole += part;
        }
    }

private:
    template <typename Wanted>
    XEvent waitFor(Wanted wanted) {
        // The two seconds apply to a single wait, so a transfer in many parts gets a fresh limit
        // for each.
        const auto deadline = Clock::now() + 2s;
        for (;;) {
            if (!waitReadable(display_, deadline)) fail("Parlex did not serve the restored clipboard in time");
            XEvent event;
            XNextEvent(display_, &event);
            if (wanted(event)) return event;
        }
    }

    std::pair<Atom, std::string> take() {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // The length is in units of four bytes, which allows 256 MiB. With delete set to True the
        // server removes the property once it has been read to the end, so one call has to fetch
        // everything.
        XGetWindowProperty(display_, window_, property_, 0, 64 * 1024 * 1024, True, AnyPropertyType, &type, &format,
                           &count, &after, &data);
        std::string bytes;
        if (data) {
            // Format 32 arrives as an array of long, so two items take 16 bytes where a long has
            // eight. Callers must step through such data by sizeof(long).
            bytes.assign(reinterpret_cast<const char*>(data), count * static_cast<std::size_t>(format == 32 ? sizeof(long) : format / 8));
            XFree(data);
        }
        return {type, bytes};
    }

    Display* display_;
    Window window_;
    Atom property_, clipboard_, incr_;
};

struct World {
    X11Clipboard clipboard;
    ScriptedOwner owner;
    Reader reader;
    std::vector<Atom> pool;   // targets an owner may list
    std::vector<Atom> types;  // types an owner may give its data (not INCR, which announces parts)
    // Targets that are not data formats: they get no scripted answer and are not expected in a
    // snapshot.
    std::set<Atom> meta;
    Atom utf8, mime, targets;
};

// Created once by LLVMFuzzerInitialize, used for every input and never deleted, as the owner's
// thread runs until the process ends.
World* world = nullptr;

// Turns the input into a script. The order and ranges of the draws give saved inputs their
// meaning, so changing either makes an old input produce another script.
Script scriptFrom(FuzzedDataProvider& input) {
    Script script;
    script.targetsRefused = input.ConsumeIntegralInRange<int>(0, 7) == 0;
    const auto count = input.ConsumeIntegralInRange<std::size_t>(0, 8);
    for (std::size_t i = 0; i < count; ++i) {
        // The same target may be drawn more than once, which puts duplicates into the offered
        // list.
        script.targets.push_back(world->pool[input.ConsumeIntegralInRange<std::size_t>(0, world->pool.size() - 1)]);
    }
    // Answers for the listed targets and for the text targets Parlex asks for unlisted.
    std::vector<Atom> answered = script.targets;
    answered.insert(answered.end(), {world->utf8, world->mime, XA_STRING});
    for (Atom target : answered) {
        // A repeated target keeps its first answer, and meta targets get none.
        if (script.answers.count(target) || world->meta.count(target)) continue;
        Answer answer;
        // Of the ten values, 0 refuses, 1 gives 16-bit and 2 gives 32-bit items, 3 draws an
        // arbitrary type, and 4 to 9 are ordinary 8-bit data.
        const int kind = input.ConsumeIntegralInRange<int>(0, 9);
        answer.refuse = kind == 0;
        answer.format = kind == 1 ? 16 : kind == 2 ? 32 : 8;
        answer.type = kind == 3 ? world->types[input.ConsumeIntegralInRange<std::size_t>(0, world->types.size() - 1)]
                                : (target == world->utf8 || target == XA_STRING) ? target : XA_STRING;
        answer.bytes = input.ConsumeRandomLengthString(256);
        // One answer in 64 is made large by repeating its bytes. Empty bytes are replaced by a
        // single 0xff, without which the loop would never grow the text.
        if (input.ConsumeIntegralInRange<int>(0, 63) == 0) {
            std::string large;
            while (large.size() < kLargeSize) large += answer.bytes.empty() ? std::string("\xff", 1) : answer.bytes;
            // Cuts to between 307200 and 307264 bytes; substr stops at the end when fewer are
            // there.
            answer.bytes = large.substr(0, kLargeSize + input.ConsumeIntegralInRange<std::size_t>(0, 64));
        }
        // Drops an incomplete last item: 7 bytes in format 16 become 6.
        answer.bytes.resize(answer.bytes.size() - answer.bytes.size() % static_cast<std::size_t>(answer.format / 8));
        answer.incremental = input.ConsumeIntegralInRange<int>(0, 3) == 0;
        // At least one part size, which the modulo in continueTransfer depends on.
        const auto parts = input.ConsumeIntegralInRange<std::size_t>(1, 4);
        // At most about 32 parts: each costs a round trip.
        const std::size_t smallest = std::max<std::size_t>(1, answer.bytes.size() / 32);
        for (std::size_t i = 0; i < parts; ++i) {
            // For 307200 bytes the smallest part is 9600, hence at most 32 full parts; the upper
            // bound is 204800.
            answer.partSizes.push_back(input.ConsumeIntegralInRange<std::size_t>(smallest, std::max(smallest, 200 * 1024ul)));
        }
        script.answers[target] = answer;
    }
    return script;
}

// What the snapshot must hold: each listed target that names a format (or, when the list is refused,
// the two text formats Parlex then asks for), with the owner's 8-bit answer.
std::vector<std::pair<std::string, std::string>> expectedFormats(const Script& script) {
    const std::vector<Atom> asked = script.targetsRefused ? std::vector<Atom>{world->utf8, XA_STRING} : script.targets;
    std::vector<std::pair<std::string, std::string>> formats;
    std::set<Atom> seen;
    for (Atom target : asked) {
        // The first occurrence of a target counts and later ones are skipped, keeping the offered
        // order, which the comparison in checkSnapshot depends on.
        if (target == None || world->meta.count(target) || !seen.insert(target).second) continue;
        const std::string name = nameOf(world->reader.display(), target);
        const auto answer = script.answers.find(target);
        // An empty name means the server does not know the atom, so no format can be named after
        // it. Answers with 16-bit or 32-bit items are not expected in the snapshot either.
        if (name.empty() || answer == script.answers.end() || answer->second.refuse || answer->second.format != 8) continue;
        // Empty data sent in parts has no type or format of its own: it may be left out.
        if (answer->second.incremental && answer->second.bytes.empty()) continue;
        formats.emplace_back(name, answer->second.bytes);
    }
    return formats;
}

// Spells out a script for failure messages, because the raw input bytes do not show which targets
// and answers they became.
std::string describe(const Script& script) {
    Display* display = world->reader.display();
    std::string out = script.targetsRefused ? "TARGETS refused;" : "TARGETS:";
    for (Atom target : script.targets) out += " " + (target == None ? "None" : nameOf(display, target).empty() ? "(bad atom)" : nameOf(display, target));
    for (const auto& [target, answer] : script.answers) {
        out += "\n  " + nameOf(display, target) + ": ";
        if (answer.refuse) {
            out += "refused";
            continue;
        }
        out += nameOf(display, answer.type) + "/" + std::to_string(answer.format) + ", " + std::to_string(answer.bytes.size()) + " bytes";
        if (answer.incremental) {
            out += " in parts of";
            for (std::size_t part : answer.partSizes) out += " " + std::to_string(part);
        }
    }
    return out;
}

std::optional<std::string> expectedText(const Script& script) {
    // The array is the order of preference. A refused answer or one that is not 8-bit passes the
    // turn to the next target, whether or not the owner listed it.
    for (Atom target : {world->utf8, world->mime, static_cast<Atom>(XA_STRING)}) {
        const auto answer = script.answers.find(target);
        if (answer == script.answers.end() || answer->second.refuse || answer->second.format != 8) continue;
        // Ends the search with no text instead of trying the next target.
        if (answer->second.incremental && answer->second.bytes.empty()) return std::nullopt;
        const std::string name = nameOf(world->reader.display(), target);
        // Uses the same text() conversion as the program, so this checks which format is chosen
        // and that its bytes arrive, not the conversion itself.
        return ClipboardContents{true, {{name, answer->second.bytes}}}.text();
    }
    return std::nullopt;
}

void checkSnapshot(const Script& script, const ClipboardContents& snapshot) {
    if (!snapshot.present) fail("the owner's clipboard was taken for absent");
    const auto expected = expectedFormats(script);
    // Compares names, bytes and order together. The message gives sizes only, so equal sizes in it
    // can still hide differing data.
    if (snapshot.formats != expected) {
        std::string detail = "the snapshot differs from what the owner offered: got";
        for (const auto& [name, data] : snapshot.formats) detail += " " + name + "(" + std::to_string(data.size()) + ")";
        detail += ", expected";
        for (const auto& [name, data] : expected) detail += " " + name + "(" + std::to_string(data.size()) + ")";
        fail(detail + "\n" + describe(script));
    }
}

void checkRestored(const ClipboardContents& snapshot) {
    Display* display = world->reader.display();
    const auto listed = world->reader.read(world->targets);
    if (!listed) fail("the restored clipboard does not list its targets");
    std::vector<std::string> names;
    // Reader returns 32-bit items as longs, so 16 bytes hold two atoms where a long has eight.
    for (std::size_t i = 0; i + sizeof(long) <= listed->size(); i += sizeof(long)) {
        long atom;
        std::memcpy(&atom, listed->data() + i, sizeof atom);
        names.push_back(nameOf(display, static_cast<Atom>(atom)));
    }
    // These two come first in the served list and are no part of the snapshot, so an empty
    // snapshot must still list exactly them.
    std::vector<std::string> expectedNames{"TARGETS", "TIMESTAMP"};
    for (const auto& [name, data] : snapshot.formats) expectedNames.push_back(name);
    if (names != expectedNames) fail("the restored clipboard lists other targets");
    for (const auto& [name, data] : snapshot.formats) {
        const auto served = world->reader.read(atomOf(display, name.c_str()));
        // A refusal is nullopt and so differs even from empty data.
        if (served != data) fail("the restored clipboard serves other data for " + name);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Checked before World is created, whose members open X connections.
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "clipboard fuzz: needs an X display (DISPLAY); run it inside scripts/test-session\n");
        std::exit(kNoDisplay);
    }
    world = new World;
    Display* display = world->reader.display();
    for (const char* name : {"UTF8_STRING", "text/plain;charset=utf-8", "TEXT", "STRING", "image/png", "text/html",
                             "application/x-fuzz", "TARGETS", "TIMESTAMP", "MULTIPLE", "INCR", "SAVE_TARGETS", "DELETE"}) {
        world->pool.push_back(atomOf(display, name));
        if (std::string_view(name) != "INCR") world->types.push_back(world->pool.back());
    }
    for (const char* name : {"TARGETS", "TIMESTAMP", "MULTIPLE", "DELETE", "SAVE_TARGETS", "INSERT_SELECTION",
                             "INSERT_PROPERTY", "LENGTH", "INCR"}) {
        world->meta.insert(atomOf(display, name));
    }
    // None, and an atom that the server never handed out.
    world->pool.push_back(None);
    // With no name behind it, this atom lets a script offer a target that expectedFormats then
    // leaves out.
    world->pool.push_back(0x1fffff00);
    world->utf8 = atomOf(display, "UTF8_STRING");
    world->mime = atomOf(display, "text/plain;charset=utf-8");
    world->targets = atomOf(display, "TARGETS");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const Script script = scriptFrom(input);
    // Returns only once the scripted owner holds the clipboard, taking it back from Parlex after
    // the previous input.
    world->owner.own(script);

    // The snapshot and the text must both be read before the restore, which takes the clipboard
    // away from the scripted owner.
    const ClipboardContents snapshot = world->clipboard.snapshot(Selection::Clipboard);
    checkSnapshot(script, snapshot);
    const auto text = world->clipboard.readText(Selection::Clipboard);
    // Optionals are compared, so no text at all and an empty text count as different.
    if (const auto expected = expectedText(script); text != expected) {
        const auto size = [](const std::optional<std::string>& t) { return t ? std::to_string(t->size()) + " bytes" : "none"; };
        fail("the clipboard's text is not the owner's: got " + size(text) + ", expected " + size(expected) + "\n" +
             describe(script));
    }

    world->clipboard.restore(Selection::Clipboard, snapshot);
    // Without ownership, the reads in checkRestored would be answered by the scripted owner
    // instead of Parlex.
    if (!world->clipboard.ownsSelection(Selection::Clipboard)) fail("the restore did not take the clipboard");
    checkRestored(snapshot);
    return 0;
}
