// Times the text bridge's commands against real targets (a GTK 3 entry, xterm): the median of 20
// runs of each. Prints figures; it checks nothing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "os/active_context.h"
#include "os/insertion.h"
#include "os/selection.h"
#include "os/x11/accessibility_switch.h"
#include "target_apps.h"

using namespace parlex::os;
using namespace parlex::testing_session;

namespace {

// Must stay even, because the median below averages the two middle samples.
constexpr int kRuns = 20;

// Runs `prepare` (untimed) and `operation` (timed) kRuns times and prints the figures.
void measure(
    const char* name, const std::function<void()>& operation, const std::function<void()>& prepare = [] {}) {
    std::vector<double> ms;
    for (int run = 0; run < kRuns; ++run) {
        // Repeated before each sample, so an operation that uses up its starting state finds it
        // again.
        prepare();
        const auto start = std::chrono::steady_clock::now();
        operation();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    // With 20 runs these are the sorted samples at indices 9 and 10.
    const double median = (ms[kRuns / 2 - 1] + ms[kRuns / 2]) / 2;
    std::printf("%-52s median %8.2f ms   min %8.2f   max %8.2f\n", name, median, ms.front(), ms.back());
}

bool accessible(RealPlatform& real) {
    // A window that is ready may not have reached the accessibility bus yet, so this waits for its
    // focused field to appear there.
    return waitUntil([&] { return real.accessibility.focusedTextField() != nullptr; });
}

}  // namespace

int main() {
    if (!hasDisplay()) {
        std::fprintf(stderr, "needs an X session with a window manager and the accessibility bus\n");
        return 1;
    }
    // Comes before the target programs start, so they find accessibility switched on.
    enableAccessibilityBus();
    RealPlatform real;
    Platform platform = real.platform();
    // Symlinks are resolved, so this names the interpreter's real file; canonical throws if there
    // is none.
    const std::string python = std::filesystem::canonical(kPython).string();
    std::printf("median of %d runs\n", kRuns);

    // Stays open through both blocks as the window to switch away to.
    TerminalApp terminal;
    if (!terminal.ready(real.desktop)) return 1;
    {
        // The selection from 6 to 11 covers "world". The block closes this program before the next
        // one starts.
        FieldApp app(FieldApp::gtk("entry"),
                     {.text = "Hello world", .select = {{6, 11}}, .title = "bench target"});
        if (!app.ready(real.desktop) || !accessible(real)) return 1;

        measure("get_active_context", [&] { getActiveContext(real.desktop); });
        // Bringing xterm forward first, untimed, makes every timed call a real switch.
        measure(
            "activate_app (xterm in front)", [&] { activateApp(real.desktop, python); },
            [&] { activateApp(real.desktop, "/usr/bin/xterm"); });
        // Read before the insertions, which replace the selected word.
        measure("get_selected_text (accessibility)", [&] { getSelectedText(platform); });
        measure("insert_text \"accessibility\"", [&] { insertText(platform, "x", "accessibility"); });
        measure("insert_text \"auto\" (accessibility path)", [&] { insertText(platform, "y", "auto"); });
        measure("insert_text \"clipboard\" (paste)", [&] { insertText(platform, "z", "clipboard"); });
    }
    {
        // NO_AT_BRIDGE=1 keeps GTK from loading its accessibility bridge, so there is no
        // accessible field to wait for.
        FieldApp app(FieldApp::gtk("entry"),
                     {.text = "Hello world", .select = {{6, 11}}, .environment = {"NO_AT_BRIDGE=1"}});
        if (!app.ready(real.desktop)) return 1;
        measure("get_selected_text (copy chord, text selected)", [&] { getSelectedText(platform); });
        measure("insert_text \"auto\" (no accessibility: paste)", [&] { insertText(platform, "w", "auto"); });
        // Relies on the insertions above having replaced the selection.
        measure("get_selected_text (copy chord, nothing selected)", [&] { getSelectedText(platform); });
    }
    return 0;
}
