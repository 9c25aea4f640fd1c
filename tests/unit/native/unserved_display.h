#pragma once

#include <cstdlib>
#include <string>

// Builds a T while DISPLAY names a display nobody serves, then puts DISPLAY back.
template <typename T>
T* makeWithoutDisplay() {
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    setenv("DISPLAY", ":999", 1);
    T* made = new T();
    if (display) {
        setenv("DISPLAY", saved.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
    return made;
}
