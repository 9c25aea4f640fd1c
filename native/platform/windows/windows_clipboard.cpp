/*
 * Reads, writes, snapshots and restores the clipboard on one service thread that owns a
 * message-only window. A public method checks the selection, wraps the work in a lambda and blocks
 * in Service::call, while the thread's message loop wakes on kRunJobs and runs the queue. The
 * mutex guards only that queue; the sequence number of the last write is used on the service
 * thread alone and helps decide whether the content is still ours. changeCount and waitForChange
 * skip the thread and read the system's sequence number directly.
 */
#include "windows_clipboard.h"

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "clipboard_format_names.h"
#include "utf16.h"

namespace parlex::os {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Another program holds the clipboard open for a moment while it reads or writes it.
constexpr int kOpenAttempts = 20;
constexpr auto kOpenRetryInterval = std::chrono::milliseconds(10);
// An owner that takes longer than this to render one format is taken for hung: the snapshot keeps
// what it gave so far.
constexpr auto kRenderTimeout = std::chrono::milliseconds(500);
// The most a snapshot (all formats together) takes in.
constexpr std::size_t kReadLimit = 64 * 1024 * 1024;
constexpr auto kChangePollInterval = std::chrono::milliseconds(5);
// Wakes the service thread for its queued jobs.
constexpr UINT kRunJobs = WM_APP + 1;

// Copies a global memory block, since the clipboard keeps ownership of the handle. The size is
// that of the allocated block, which can be larger than what its owner asked for, so the copy may
// end in surplus bytes. A size of zero gives an empty string, while a block over the limit or one
// that cannot be locked gives nothing.
std::optional<std::string> memoryBytes(HANDLE data, std::size_t limit) {
    const SIZE_T size = GlobalSize(data);
    if (size > limit) return std::nullopt;
    if (size == 0) return std::string();
    const void* bytes = GlobalLock(data);
    if (!bytes) return std::nullopt;
    std::string copy(static_cast<const char*>(bytes), size);
    GlobalUnlock(data);
    return copy;
}

std::optional<std::string> metafileBytes(HANDLE data, std::size_t limit) {
    const auto metafile = static_cast<HENHMETAFILE>(data);
    // With no buffer the call only reports the size needed, so the limit is checked before
    // anything is allocated.
    const UINT size = GetEnhMetaFileBits(metafile, 0, nullptr);
    if (size == 0 || size > limit) return std::nullopt;
    std::string bytes(size, '\0');
    if (GetEnhMetaFileBits(metafile, size, reinterpret_cast<BYTE*>(bytes.data())) != size) return std::nullopt;
    return bytes;
}

// A handle for SetClipboardData holding `bytes` as `format` wants them; null on failure.
HANDLE dataHandle(unsigned format, const std::string& bytes) {
    if (clipboardFormatData(format) == FormatData::Metafile) {
        return SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), reinterpret_cast<const BYTE*>(bytes.data()));
    }
    // A movable block of zero bytes is created discarded and cannot be locked, so empty data still
    // gets one byte.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.empty() ? 1 : bytes.size());
    if (!memory) return nullptr;
    if (void* target = GlobalLock(memory)) {
        if (!bytes.empty()) std::memcpy(target, bytes.data(), bytes.size());
        GlobalUnlock(memory);
        return memory;
    }
    GlobalFree(memory);
    return nullptr;
}

// Undoes dataHandle for a handle the clipboard refused; the same format test picks the matching
// release function.
void freeHandle(unsigned format, HANDLE data) {
    if (clipboardFormatData(format) == FormatData::Metafile) {
        DeleteEnhMetaFile(static_cast<HENHMETAFILE>(data));
    } else {
        GlobalFree(data);
    }
}

}  // namespace

class WindowsClipboard::Service {
public:
    Service() {
        std::promise<HWND> created;
        auto window = created.get_future();
        thread_ = std::thread([this, &created] { run(created); });
        // Blocks until the thread has created its window, so that call() has somewhere to post.
        window_ = window.get();
    }

    ~Service() {
        // Posted messages keep their order, so requests made earlier are handled before the close.
        PostMessageW(window_, WM_CLOSE, 0, 0);
        thread_.join();
    }

    // Runs `job` on the service thread and returns its result.
    template <typename Job>
    std::invoke_result_t<Job&> call(Job job) {
        // The task stays on the caller's stack and is queued by reference, which works because
        // get() does not return before it has run. An exception in the job comes out of get() on
        // the caller's thread. A job must not use call() itself: the service thread would wait for
        // itself forever.
        std::packaged_task<std::invoke_result_t<Job&>()> task(std::move(job));
        auto result = task.get_future();
        {
            // The job is queued before the message is posted, so the wake-up finds it.
            std::lock_guard lock(mutex_);
            jobs_.emplace_back([&task] { task(); });
        }
        PostMessageW(window_, kRunJobs, 0, 0);
        return result.get();
    }

    // Everything below runs on the service thread only.

    std::optional<std::string> readText() {
        if (!open()) return std::nullopt;
        std::optional<std::string> text;
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto bytes = memoryBytes(data, kReadLimit)) {
                std::wstring_view units(reinterpret_cast<const wchar_t*>(bytes->data()), bytes->size() / sizeof(wchar_t));
                // Cuts at the first null, because the block may be larger than the text; without a
                // null, find gives npos and all units are kept.
                text = fromUtf16(units.substr(0, units.find(L'\0')));
            }
        }
        CloseClipboard();
        return text;
    }

    ClipboardContents snapshot() {
        ClipboardContents contents;
        if (!open()) return contents;
        // An emptied clipboard that still has an owner counts as present, so restoring it empties
        // the clipboard again. If the clipboard could not be opened, present keeps its default.
        contents.present = GetClipboardOwner() != nullptr || CountClipboardFormats() > 0;
        // Shrinks with each format kept. After 60 MiB, 4 MiB are left: a format of 5 MiB is
        // skipped, but a later one of 1 MiB still gets in.
        std::size_t room = kReadLimit;
        for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
            const FormatData kind = clipboardFormatData(format);
            if (kind == FormatData::OwnerHandle) continue;
            // Asking for a format the owner renders on demand waits for the owner to render it.
            const auto asked = SteadyClock::now();
            HANDLE data = GetClipboardData(format);
            const bool slow = SteadyClock::now() - asked > kRenderTimeout;
            if (data) {
                auto bytes = kind == FormatData::Metafile ? metafileBytes(data, room) : memoryBytes(data, room);
                if (bytes) {
                    room -= bytes->size();
                    contents.formats.emplace_back(clipboardFormatName(format), std::move(*bytes));
                }
            }
            // The slow format's own bytes are already kept; only the formats after it are given
            // up.
            if (slow) break;
        }
        CloseClipboard();
        return contents;
    }

    enum class Take { Now, OnlyIfStillOurs };

    void own(const std::vector<std::pair<std::string, std::string>>& formats, Take take) {
        if (!open()) return;
        // Checked with the clipboard open, so no other program can replace the content between
        // this test and the emptying.
        if (take == Take::OnlyIfStillOurs && !stillOurs()) {
            CloseClipboard();
            return;
        }
        // Makes the window that opened the clipboard its owner, which has to happen before data is
        // set.
        EmptyClipboard();
        for (const auto& [name, bytes] : formats) {
            const unsigned format = clipboardFormatOf(name);
            // A name that maps to no format is skipped, and the remaining formats are still
            // written.
            if (format == 0 || clipboardFormatData(format) == FormatData::OwnerHandle) continue;
            HANDLE data = dataHandle(format, bytes);
            // The clipboard owns the data once it took it.
            if (data && !SetClipboardData(format, data)) freeHandle(format, data);
        }
        CloseClipboard();
        sequence_ = GetClipboardSequenceNumber();
    }

    bool stillOurs() const {
        // Before the first write sequence_ is empty, so the answer is false.
        return sequence_ && GetClipboardOwner() == window_ && GetClipboardSequenceNumber() == *sequence_;
    }

private:
    void run(std::promise<HWND>& created) {
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = L"ParlexClipboardOwner";
        RegisterClassW(&windowClass);
        // Created on this thread because a window's messages arrive in the queue of the thread
        // that created it.
        HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      instance, nullptr);
        created.set_value(window);

        MSG message;
        // GetMessageW gives 0 for WM_QUIT and -1 for an error; either ends the loop.
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (message.hwnd == window && message.message == kRunJobs) {
                runJobs();
            } else if (message.hwnd == window && message.message == WM_CLOSE) {
                // Runs what is still queued, so that no caller is left waiting for its result.
                runJobs();
                DestroyWindow(window);
                break;
            } else {
                DispatchMessageW(&message);
            }
        }
    }

    void runJobs() {
        std::vector<std::function<void()>> jobs;
        {
            std::lock_guard lock(mutex_);
            // Taking the whole queue lets the jobs run without the lock, so other threads can
            // queue more meanwhile. One wake-up may run several jobs, and a later one then finds
            // the queue empty.
            jobs.swap(jobs_);
        }
        for (auto& job : jobs) job();
    }

    bool open() {
        // Twenty attempts have nineteen pauses of 10 ms between them, so giving up takes at least
        // 190 ms.
        for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
            if (attempt > 0) std::this_thread::sleep_for(kOpenRetryInterval);
            if (OpenClipboard(window_)) return true;
        }
        return false;
    }

    HWND window_ = nullptr;
    // The clipboard's sequence number right after our last write, while we may still own it.
    std::optional<DWORD> sequence_;
    std::mutex mutex_;
    std::vector<std::function<void()>> jobs_;
    std::thread thread_;
};

WindowsClipboard::WindowsClipboard() : service_(std::make_unique<Service>()) {}

WindowsClipboard::~WindowsClipboard() = default;

std::optional<std::string> WindowsClipboard::readText(Selection selection) {
    if (!has(selection)) return std::nullopt;
    return service_->call([this] { return service_->readText(); });
}

void WindowsClipboard::writeText(Selection selection, const std::string& text) {
    if (!has(selection)) return;
    std::wstring units = toUtf16(text);
    // CF_UNICODETEXT data ends with a null, so one unit more is copied: "Hi" becomes 3 units, 6
    // bytes.
    const std::string bytes(reinterpret_cast<const char*>(units.c_str()), (units.size() + 1) * sizeof(wchar_t));
    service_->call([&] { service_->own({{clipboardFormatName(CF_UNICODETEXT), bytes}}, Service::Take::Now); });
}

ClipboardContents WindowsClipboard::snapshot(Selection selection) {
    if (!has(selection)) return {};
    return service_->call([this] { return service_->snapshot(); });
}

void WindowsClipboard::restore(Selection selection, const ClipboardContents& contents) {
    // A snapshot that is not present leaves the clipboard untouched, while a present one without
    // formats empties it.
    if (!has(selection) || !contents.present) return;
    service_->call([&] { service_->own(contents.formats, Service::Take::Now); });
}

void WindowsClipboard::restoreIfStillOurs(Selection selection, const ClipboardContents& contents) {
    if (!has(selection) || !contents.present) return;
    service_->call([&] { service_->own(contents.formats, Service::Take::OnlyIfStillOurs); });
}

bool WindowsClipboard::ownsSelection(Selection selection) {
    if (!has(selection)) return false;
    return service_->call([this] { return service_->stillOurs(); });
}

std::uint64_t WindowsClipboard::changeCount(Selection selection) {
    return has(selection) ? GetClipboardSequenceNumber() : 0;
}

bool WindowsClipboard::waitForChange(Selection selection, std::uint64_t since, int timeoutMs) {
    if (!has(selection)) return false;
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The count is compared before the deadline, so a change made before the call is found at
        // once and a timeout of 0 still checks once.
        if (changeCount(selection) != since) return true;
        if (SteadyClock::now() >= deadline) return false;
        std::this_thread::sleep_for(kChangePollInterval);
    }
}

}  // namespace parlex::os
