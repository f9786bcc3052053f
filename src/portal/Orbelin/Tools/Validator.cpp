/*
 * Tests text against fixed patterns; a missing text fails both checks.
 */
#include "Orbelin/Tools/Validator.h"
#include <regex>

namespace Orbelin::Tools {

bool Validator::IsUuid(const std::optional<std::string>& text) {
    if (!text) return false;
    // Static, so the costly compilation of the pattern happens once, on the first call that has
    // text; IsEmail does the same.
    static const std::regex pattern(
        R"(^(\{{0,1}([0-9a-fA-F]){8}-([0-9a-fA-F]){4}-([0-9a-fA-F]){4}-([0-9a-fA-F]){4}-([0-9a-fA-F]){12}\}{0,1})$)");
    return std::regex_match(*text, pattern);
}

bool Validator::IsEmail(const std::optional<std::string>& text) {
    if (!text) return false;
    static const std::regex pattern(
        R"([a-z0-9!#$%&'*+/=?^_`{|}~-]+(?:.[a-z0-9!#$%&'*+/=?^_`{|}~-]+)*@(?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?.)+[a-z0-9](?:[a-z0-9-]*[a-z0-9])?)");
    return std::regex_search(*text, pattern);
}

} // namespace Orbelin::Tools
