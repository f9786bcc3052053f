/*
 * Turns typed arguments into text at compile-time-chosen overloads and hands them to one
 * non-template formatter. Format() converts each argument through TextForm::Of into an array, in
 * argument order, and FormatImpl picks from it by index.
 */
#pragma once
#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {

/// Text forms used in log lines: bools as "True"/"False", floats in their shortest form.
struct TextForm {
    static std::string Of(const std::string& s) { return s; }
    static std::string Of(std::string_view s) { return std::string(s); }
    // Without this overload a string literal would convert to bool and print "True"; a null
    // pointer gives empty text.
    static std::string Of(const char* s) { return s ? std::string(s) : std::string(); }
    // As plain functions, the bool and char forms win over the integral template, which would
    // print their numbers.
    static std::string Of(bool b) { return b ? "True" : "False"; }
    static std::string Of(char c) { return std::string(1, c); }
    static std::string Of(float f) { return Float(static_cast<double>(f), true); }
    static std::string Of(double d) { return Float(d, false); }
    template <class T>
    requires std::is_integral_v<T>
    static std::string Of(T v) { return std::to_string(v); }
    // Enums print their numeric value, not the enumerator's name.
    template <class T>
    requires std::is_enum_v<T>
    static std::string Of(T v) { return std::to_string(static_cast<long long>(v)); }
    static std::string Float(double d, bool single);
};

namespace detail {
std::string FormatImpl(std::string_view pattern, const std::string* args, size_t count);
}

/// Composite formatting: "{0} of {1}" with positional arguments.
template <class... Args> std::string Format(std::string_view pattern, const Args&... args) {
    // A zero-length array is not allowed, so a call without arguments passes null; with count 0 no
    // index is ever accepted, though "{{" still becomes "{".
    if constexpr (sizeof...(Args) == 0) {
        return detail::FormatImpl(pattern, nullptr, 0);
    } else {
        std::string parts[] = {TextForm::Of(args)...};
        return detail::FormatImpl(pattern, parts, sizeof...(Args));
    }
}

} // namespace Engine
