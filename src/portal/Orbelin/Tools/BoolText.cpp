/*
 * Trims and lower-cases a copy of the text before comparing, so " True " gives true, while empty
 * or blank text gives no value.
 */
#include "Orbelin/Tools/BoolText.h"
#include <algorithm>
#include <cctype>

namespace Orbelin::Tools {

std::optional<bool> BoolText::Parse(const std::string& value) {
    size_t b = 0, e = value.size();
    while (b < e && std::isspace(static_cast<unsigned char>(value[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(value[e - 1]))) --e;
    std::string w = value.substr(b, e - b);
    // Taking unsigned char matters: std::tolower is undefined for negative values other than EOF.
    std::transform(w.begin(), w.end(), w.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (w == "true") return true;
    if (w == "false") return false;
    return std::nullopt;
}

} // namespace Orbelin::Tools
