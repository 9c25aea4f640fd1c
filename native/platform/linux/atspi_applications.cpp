/*
 * Answers which process has the active window and what a process's window is called, from the
 * accessibility bus. Both functions hand a visitor to forEachApplication(), which walks the
 * desktop's children and stops once the visitor returns true. An application that does not give
 * its process id is skipped.
 */
#include "atspi_applications.h"

#include <functional>

#include "atspi_support.h"

namespace parlex::os {

namespace {

using namespace atspi;

// Calls `visit` with each application on the bus and its process until it answers true.
void forEachApplication(const std::function<bool(AtspiAccessible*, int)>& visit) {
    if (!initialiseAtspi()) return;
    Ref<AtspiAccessible> desktop(atspi_get_desktop(0));
    if (!desktop) return;
    const int applications = childCount(desktop.get());
    for (int a = 0; a < applications; ++a) {
        Ref<AtspiAccessible> application = childAt(desktop.get(), a);
        if (!application) continue;
        serveOnThisThread(application.get());
        Error error;
        const guint pid = atspi_accessible_get_process_id(application.get(), &error);
        if (error) continue;
        if (visit(application.get(), static_cast<int>(pid))) return;
    }
}

std::string nameOf(AtspiAccessible* object) {
    Error error;
    gchar* name = atspi_accessible_get_name(object, &error);
    // A failed call and a missing name both become an empty string; constructing a std::string
    // from null would be undefined.
    std::string result = !error && name ? name : "";
    g_free(name);
    return result;
}

}  // namespace

int processWithActiveWindow() {
    int found = 0;
    forEachApplication([&](AtspiAccessible* application, int pid) {
        const int windows = childCount(application);
        for (int w = 0; w < windows && found == 0; ++w) {
            Ref<AtspiAccessible> window = childAt(application, w);
            if (window && hasState(window.get(), ATSPI_STATE_ACTIVE)) found = pid;
        }
        // Zero doubles as "not found yet", so the walk goes on until a process is recorded.
        return found != 0;
    });
    return found;
}

std::string windowTitleOf(int pid) {
    std::string title;
    forEachApplication([&](AtspiAccessible* application, int applicationPid) {
        if (applicationPid != pid) return false;
        std::string first;
        const int windows = childCount(application);
        for (int w = 0; w < windows; ++w) {
            Ref<AtspiAccessible> window = childAt(application, w);
            if (!window) continue;
            std::string name = nameOf(window.get());
            if (hasState(window.get(), ATSPI_STATE_ACTIVE)) {
                // The active window's title wins even when empty. With windows "", "Notes" and an
                // active "Draft" the result is "Draft"; with none active it is "Notes".
                title = std::move(name);
                return true;
            }
            if (first.empty()) first = std::move(name);
        }
        title = std::move(first);
        // Ends the walk even without a title: the first application with this process id decides.
        return true;
    });
    return title;
}

}  // namespace parlex::os
