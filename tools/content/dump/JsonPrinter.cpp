#include "content/dump/JsonPrinter.h"

#include <algorithm>

namespace content {
namespace {

std::string Scalar(const OrderedJson& value) {
    return value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

std::string Key(const std::string& key) {
    return Scalar(OrderedJson(key)) + ": ";
}

// The value on one line, or, once that is longer than limit, some text longer than limit:
// a big record need not be written out whole only to learn that it does not fit.
std::string Inline(const OrderedJson& value, size_t limit) {
    if (!value.is_structured()) return Scalar(value);
    std::string out = value.is_object() ? "{" : "[";
    bool first = true;
    for (auto it = value.begin(); it != value.end() && out.size() <= limit; ++it) {
        if (!first) out += ", ";
        first = false;
        if (value.is_object()) out += Key(it.key());
        out += Inline(*it, limit - std::min(limit, out.size()));
    }
    return out + (value.is_object() ? "}" : "]");
}

bool AllNumbers(const OrderedJson& array) {
    for (const OrderedJson& e : array) {
        if (!e.is_number()) return false;
    }
    return true;
}

// Appends value, whose first line already holds `column` characters, with `indent` spaces
// before the line that closes it. The document itself always opens, so every document starts
// the same way whatever its size.
void Append(const OrderedJson& value, size_t indent, size_t column, size_t width, bool root,
            std::string& out) {
    if (!value.is_structured() || value.empty()) {
        out += Scalar(value);
        return;
    }
    if (!root) {
        // The 1 leaves room for the comma that may follow.
        const size_t room = width - std::min(width, column + 1);
        const std::string one = Inline(value, room);
        if (one.size() <= room) {
            out += one;
            return;
        }
    }
    const std::string pad(indent + 2, ' ');
    const std::string close = std::string(indent, ' ') + (value.is_object() ? "}" : "]");
    if (value.is_array() && AllNumbers(value)) {
        out += "[\n" + pad;
        size_t at = pad.size();
        for (size_t i = 0; i < value.size(); ++i) {
            const std::string item = Scalar(value[i]) + (i + 1 < value.size() ? "," : "");
            if (at > pad.size()) {
                if (at + 1 + item.size() > width) {
                    out += "\n" + pad;
                    at = pad.size();
                } else {
                    out += ' ';
                    ++at;
                }
            }
            out += item;
            at += item.size();
        }
        out += "\n" + close;
        return;
    }
    out += value.is_object() ? "{\n" : "[\n";
    size_t i = 0;
    for (auto it = value.begin(); it != value.end(); ++it, ++i) {
        const std::string prefix = pad + (value.is_object() ? Key(it.key()) : "");
        out += prefix;
        Append(*it, indent + 2, prefix.size(), width, false, out);
        if (i + 1 < value.size()) out += ',';
        out += '\n';
    }
    out += close;
}

}  // namespace

std::string FormatJson(const OrderedJson& value, size_t width) {
    std::string out;
    Append(value, 0, 0, width, true, out);
    return out;
}

}  // namespace content
