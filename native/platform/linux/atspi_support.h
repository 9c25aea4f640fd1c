#pragma once

// Small helpers over libatspi for the Linux platforms' accessibility code: one thread only.

#include <atspi/atspi.h>

#include <utility>

namespace parlex::os::atspi {

// Connects to the accessibility bus once per process, then handles what the bus has sent since the
// last call (call it before each use); false when the bus is not there. Every call to an
// application gives up after 2 s.
bool initialiseAtspi();

// Has this thread serve the connection to `application` (an application of the desktop), as it does
// the accessibility bus: call it before asking the application anything.
void serveOnThisThread(AtspiAccessible* application);

// Each libatspi call takes a GError out-parameter; a failed call counts as "no answer".
class Error {
public:
    ~Error() {
        if (error_) g_error_free(error_);
    }
    GError** operator&() { return &error_; }
    explicit operator bool() const { return error_ != nullptr; }

private:
    GError* error_ = nullptr;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    explicit Ref(T* object) : object_(object) {}
    Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    Ref& operator=(Ref&& other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~Ref() {
        if (object_) g_object_unref(object_);
    }
    T* get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

inline bool hasState(AtspiAccessible* object, AtspiStateType state) {
    Ref<AtspiStateSet> states(atspi_accessible_get_state_set(object));
    return states && atspi_state_set_contains(states.get(), state);
}

inline Ref<AtspiAccessible> childAt(AtspiAccessible* object, int index) {
    Error error;
    Ref<AtspiAccessible> child(atspi_accessible_get_child_at_index(object, index, &error));
    return error ? Ref<AtspiAccessible>() : std::move(child);
}

inline int childCount(AtspiAccessible* object) {
    Error error;
    const int count = atspi_accessible_get_child_count(object, &error);
    return error ? 0 : count;
}

}  // namespace parlex::os::atspi
