// Runs against a real X server: needs DISPLAY (for instance an Xvfb), skipped without one.
#include "platform/x11/x11_clipboard.h"

#include <gtest/gtest.h>

#include <memory>

#include "unserved_display.h"

#include <chrono>
#include <cstdlib>
#include <future>
#include <map>
#include <random>
#include <thread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

namespace parlex::os {
namespace {

using namespace std::chrono_literals;

// A skip in SetUp keeps the test body from running, so the bodies may take a display for granted.
class X11ClipboardTest : public testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display (DISPLAY)";
    }
};

// A plain Xlib client with a window of its own, standing for another program.
struct RawClient {
    RawClient() : display(XOpenDisplay(nullptr)) {
        // The window is never shown; it exists because selections are owned by, and delivered to,
        // a window.
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        XSync(display, False);
    }
    // Closing the connection also destroys the window and gives up any selection it owned.
    ~RawClient() { XCloseDisplay(display); }
    Atom atom(const char* name) { return XInternAtom(display, name, False); }

    Display* display;
    Window window;
};

// Asks for each target of CLIPBOARD the way a minimal program does; a target without an answer
// within a second is missing from the result.
std::map<std::string, std::string> rawConvert(const std::vector<std::string>& targets) {
    // Opens its own connection, so the clipboard under test sees a foreign requestor and this can
    // run on any thread.
    RawClient client;
    std::map<std::string, std::string> replies;
    const Atom property = client.atom("RAW_READ");
    for (const std::string& target : targets) {
        XConvertSelection(client.display, client.atom("CLIPBOARD"), client.atom(target.c_str()), property,
                          client.window, CurrentTime);
        // Xlib buffers requests; sending this one now starts the owner's second fairly.
        XFlush(client.display);
        const auto deadline = std::chrono::steady_clock::now() + 1s;
        XEvent event{};
        bool answered = false;
        while (!answered && std::chrono::steady_clock::now() < deadline) {
            // XNextEvent would block without an event, so the socket is polled in slices of 20 ms
            // and the deadline is checked between them.
            if (XPending(client.display) == 0) {
                pollfd fd{ConnectionNumber(client.display), POLLIN, 0};
                poll(&fd, 1, 20);
                continue;
            }
            XNextEvent(client.display, &event);
            answered = event.type == SelectionNotify;
        }
        // A property of None is the owner's refusal; like silence, it leaves the target out of the
        // result.
        if (!answered || event.xselection.property == None) continue;
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        // The length counts 32-bit units, so up to 4 MiB are read. True deletes the property once
        // it is read whole, freeing it for the next target.
        XGetWindowProperty(client.display, client.window, property, 0, 1 << 20, True, AnyPropertyType,
                           &type, &format, &count, &after, &data);
        std::string reply;
        // Xlib hands out format 32 items as longs, whatever their size in memory, hence the cast
        // to Atom. They are listed by name, one per line, since atom numbers differ between
        // servers.
        if (format == 32) {
            for (unsigned long i = 0; i < count; ++i) {
                char* name = XGetAtomName(client.display, reinterpret_cast<Atom*>(data)[i]);
                reply += std::string(name) + "\n";
                XFree(name);
            }
        } else if (data != nullptr) {
            reply.assign(reinterpret_cast<char*>(data), count);
        }
        if (data != nullptr) XFree(data);
        replies[target] = reply;
    }
    return replies;
}

std::string randomBytes(std::size_t size) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

struct RoundTrip {
    // Becomes part of the test's name, so it may hold only letters and digits.
    const char* name;
    Selection selection;
    std::string text;
};

class X11ClipboardRoundTrip : public X11ClipboardTest, public testing::WithParamInterface<RoundTrip> {};

// The two clipboards have separate connections; the second plays the other program. An empty text
// must come back as "", which differs from the nullopt of an absent selection.
TEST_P(X11ClipboardRoundTrip, ReadsBackWhatWasWrittenInItselfAndAnotherProgram) {
    X11Clipboard ours, other;
    ASSERT_TRUE(ours.connected());

    ours.writeText(GetParam().selection, GetParam().text);

    EXPECT_TRUE(ours.ownsSelection(GetParam().selection));
    EXPECT_EQ(other.readText(GetParam().selection), GetParam().text);
    EXPECT_EQ(ours.readText(GetParam().selection), GetParam().text);
}

// The last text is exactly 4 MiB: 3 bytes short of it in 'x', then one character of 3 bytes in
// UTF-8. Losing or cutting the final part would therefore show.
INSTANTIATE_TEST_SUITE_P(
    Texts, X11ClipboardRoundTrip,
    testing::Values(RoundTrip{"Emoji", Selection::Clipboard, "👍🏽 ready 🎉"},
                    RoundTrip{"Cjk", Selection::Clipboard, "中文字符と日本語、한국어"},
                    RoundTrip{"RightToLeft", Selection::Clipboard, "שלום עולם / مرحبا بالعالم"},
                    RoundTrip{"Empty", Selection::Clipboard, ""},
                    RoundTrip{"Primary", Selection::Primary, "line one\nline two\ttab"},
                    RoundTrip{"FourMebibytesInParts", Selection::Clipboard,
                              std::string(4 * 1024 * 1024 - 3, 'x') + "終"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(X11ClipboardWithoutDisplay, IsInert) {
    // DISPLAY is already restored when this returns, so the checks below rely on the connection
    // attempt made in the constructor. The unique_ptr takes over the raw pointer.
    const std::unique_ptr<X11Clipboard> made(makeWithoutDisplay<X11Clipboard>());
    X11Clipboard& clipboard = *made;

    EXPECT_FALSE(clipboard.connected());
    clipboard.writeText(Selection::Clipboard, "nowhere");
    EXPECT_EQ(clipboard.readText(Selection::Clipboard), std::nullopt);
    EXPECT_FALSE(clipboard.snapshot(Selection::Clipboard).present);
    EXPECT_FALSE(clipboard.ownsSelection(Selection::Clipboard));
    EXPECT_FALSE(clipboard.waitForChange(Selection::Clipboard, clipboard.changeCount(Selection::Clipboard), 10));
}

TEST_F(X11ClipboardTest, NothingIsReadWhenNobodyOwnsTheClipboard) {
    X11Clipboard reader;
    {
        // The inner scope ends the owner before the read, and with it the ownership of the
        // selection.
        X11Clipboard owner;
        owner.writeText(Selection::Clipboard, "gone with its owner");
    }

    EXPECT_EQ(reader.readText(Selection::Clipboard), std::nullopt);
    EXPECT_FALSE(reader.snapshot(Selection::Clipboard).present);
}

TEST_F(X11ClipboardTest, SnapshotOfAnotherProgramsTextAndImageIsRestoredExactly) {
    X11Clipboard ours, other;
    // The image bytes are arbitrary binary, so treating them as text or stopping at a zero byte
    // would show in the comparison.
    const ClipboardContents original{
        true, {{"UTF8_STRING", "caption"}, {"image/png", randomBytes(300 * 1024)}}};
    other.restore(Selection::Clipboard, original);

    // Has to come before the write, which takes the selection away from its owner and leaves this
    // copy as the source for restoring.
    const ClipboardContents saved = ours.snapshot(Selection::Clipboard);
    ours.writeText(Selection::Clipboard, "pasted");
    EXPECT_FALSE(other.ownsSelection(Selection::Clipboard));
    EXPECT_EQ(other.readText(Selection::Clipboard), "pasted");
    ours.restore(Selection::Clipboard, saved);

    EXPECT_TRUE(saved.present);
    EXPECT_TRUE(ours.ownsSelection(Selection::Clipboard));
    EXPECT_EQ(other.snapshot(Selection::Clipboard).formats, original.formats);
    // TARGETS and TIMESTAMP are answered by the clipboard itself and are not among the saved
    // formats; the text aliases of writeText are not added to restored contents.
    EXPECT_EQ(rawConvert({"TARGETS"})["TARGETS"], "TARGETS\nTIMESTAMP\nUTF8_STRING\nimage/png\n");
}

TEST_F(X11ClipboardTest, RestoreIfStillOursLeavesANewerCopyOfAnotherProgram) {
    X11Clipboard ours, other;
    other.writeText(Selection::Clipboard, "older");
    const ClipboardContents saved = ours.snapshot(Selection::Clipboard);
    ours.writeText(Selection::Clipboard, "pasted");
    other.writeText(Selection::Clipboard, "newer");

    // Here "other" has taken the selection since our write, so restoring "older" would destroy the
    // newer copy.
    ours.restoreIfStillOurs(Selection::Clipboard, saved);

    EXPECT_TRUE(other.ownsSelection(Selection::Clipboard));
    EXPECT_EQ(ours.readText(Selection::Clipboard), "newer");

    // The counterpart: after a fresh write the selection is ours again, and the same call does
    // restore.
    ours.writeText(Selection::Clipboard, "pasted again");
    ours.restoreIfStillOurs(Selection::Clipboard, saved);
    EXPECT_EQ(other.readText(Selection::Clipboard), "older");
}

TEST_F(X11ClipboardTest, NoticesAnotherProgramTakingTheClipboard) {
    X11Clipboard ours, other;
    ours.writeText(Selection::Clipboard, "mine");
    // Taken after our own write, so that write does not count as a change.
    const auto since = ours.changeCount(Selection::Clipboard);
    EXPECT_FALSE(ours.waitForChange(Selection::Clipboard, since, 50));

    other.writeText(Selection::Clipboard, "theirs");

    // The change may arrive before this call starts; comparing with the earlier count still
    // reports it.
    EXPECT_TRUE(ours.waitForChange(Selection::Clipboard, since, 1000));
    EXPECT_FALSE(ours.ownsSelection(Selection::Clipboard));
    EXPECT_EQ(ours.readText(Selection::Clipboard), "theirs");
}

TEST_F(X11ClipboardTest, AnOwnerThatNeverAnswersReadsAsAbsent) {
    RawClient hung;
    // This client owns the selection but never reads its events, so requests to it stay
    // unanswered. The XSync makes the server know the owner before the reader asks.
    XSetSelectionOwner(hung.display, hung.atom("CLIPBOARD"), hung.window, CurrentTime);
    XSync(hung.display, False);
    X11Clipboard ours;

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ours.readText(Selection::Clipboard), std::nullopt);
    // Reading must give up by itself; the bound leaves room for its waiting time and a slow
    // machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
    EXPECT_FALSE(ours.snapshot(Selection::Clipboard).present);

    // Writing takes the selection from the hung client, so a timeout must not leave the clipboard
    // unusable.
    ours.writeText(Selection::Clipboard, "after the hang");
    EXPECT_EQ(ours.readText(Selection::Clipboard), "after the hang");
}

TEST_F(X11ClipboardTest, AnswersOtherProgramsWhileTheWritingThreadSleeps) {
    X11Clipboard ours;
    ours.writeText(Selection::Clipboard, "héllo");

    auto reader = std::async(std::launch::async, [] {
        return rawConvert({"TARGETS", "UTF8_STRING", "text/plain;charset=utf-8", "TEXT", "STRING", "image/png"});
    });
    // This thread makes no clipboard call until the reader is done, so the answers have to come
    // from somewhere other than the thread that wrote.
    std::this_thread::sleep_for(200ms);
    ASSERT_EQ(reader.wait_for(5s), std::future_status::ready);

    // image/png was asked for but is refused, so it has no entry. STRING is Latin-1, where é is
    // the single byte e9 instead of the two bytes c3 a9 of UTF-8.
    EXPECT_EQ(reader.get(), (std::map<std::string, std::string>{
                                {"TARGETS", "TARGETS\nTIMESTAMP\nUTF8_STRING\ntext/plain;charset=utf-8\nTEXT\nSTRING\n"},
                                {"UTF8_STRING", "héllo"},
                                {"text/plain;charset=utf-8", "héllo"},
                                {"TEXT", "héllo"},
                                {"STRING", "h\xe9llo"}}));
}

TEST_F(X11ClipboardTest, WithoutTheLatin1CopyOffersNoString) {
    X11Clipboard ours(Latin1Copy::Omitted);
    ours.writeText(Selection::Clipboard, "héllo");

    // STRING must be gone from the TARGETS list and also refused when asked for directly; the
    // UTF-8 targets stay.
    EXPECT_EQ(rawConvert({"TARGETS", "UTF8_STRING", "STRING"}),
              (std::map<std::string, std::string>{{"TARGETS", "TARGETS\nTIMESTAMP\nUTF8_STRING\ntext/plain;charset=utf-8\nTEXT\n"},
                                                  {"UTF8_STRING", "héllo"}}));
}

}  // namespace
}  // namespace parlex::os
