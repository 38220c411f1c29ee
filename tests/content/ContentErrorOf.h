#pragma once

#include <functional>
#include <string>

#include "content/Diagnostics.h"

// The message a compile step stops with (file, JSON path and reason), or "" when it succeeds.
inline std::string ContentErrorOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const content::ContentError& e) {
        return e.what();
    }
    return "";
}
