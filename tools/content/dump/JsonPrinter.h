#pragma once

#include <cstddef>
#include <string>

#include "content/dump/JsonValues.h"

namespace content {

// JSON laid out for people: the document opens with one member per line; inside it a value that
// fits on its line stays on one line (points, rects and bit names read at a glance), a long array
// of numbers wraps like text, and anything else opens with one member per line. Strings that are
// not valid UTF-8 show U+FFFD for the bad bytes.
std::string FormatJson(const OrderedJson& value, size_t width = 100);

}  // namespace content
