/*
 * Renders log text in two steps that Format() joins: arguments become strings first, with Float
 * handling the floating-point ones, then FormatImpl copies the pattern and splices those strings
 * in. A placeholder it cannot resolve stays in the output as written, so a bad pattern shows up in
 * the log instead of failing.
 */
#include "Engine/Core/Format.h"
#include <cmath>

namespace Engine {

std::string TextForm::Float(double d, bool single) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    std::to_chars_result r;
    // Narrowing back to float gives the shortest digits for that type: 0.1f prints "0.1", while
    // its double value would print 0.10000000149011612.
    if (single)
        r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(d));
    else
        r = std::to_chars(buf, buf + sizeof buf, d);
    // to_chars writes no terminating zero, so the length comes from r.ptr.
    return std::string(buf, r.ptr);
}

namespace detail {
std::string FormatImpl(std::string_view pattern, const std::string* args, size_t count) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            out += '}';
            ++i;
            continue;
        }
        if (c == '{') {
            size_t close = pattern.find('}', i);
            if (close != std::string_view::npos) {
                std::string_view inner = pattern.substr(i + 1, close - i - 1);
                // Anything after ':' or ',' is dropped, so "{0:F2}" inserts args[0] exactly as
                // "{0}" does.
                size_t colon = inner.find_first_of(":,");
                std::string_view num = inner.substr(0, colon);
                size_t idx = 0;
                auto res = std::from_chars(num.data(), num.data() + num.size(), idx);
                // The index must fill the whole field and be in range: with two arguments "{1}" is
                // replaced, while "{2}", "{}" and "{1x}" are copied literally.
                if (res.ec == std::errc() && res.ptr == num.data() + num.size() && idx < count) {
                    out += args[idx];
                    // Resuming after the brace means inserted text is not scanned for
                    // placeholders.
                    i = close;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}
} // namespace detail

} // namespace Engine
