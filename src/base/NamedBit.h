#pragma once

#include <cstdint>

// One bit of an attribute or event word and its name, for the tools that print and parse them.
struct NamedBit {
    uint32_t bit;
    const char* name;
};
