#pragma once
#include <optional>
#include <string>

namespace Orbelin::Tools {

class Validator {
public:
    /// The whole text is a UUID, optionally in braces.
    static bool IsUuid(const std::optional<std::string>& text);
    /// Unanchored, with unescaped dots, as the portal has always checked it.
    static bool IsEmail(const std::optional<std::string>& text);
};

} // namespace Orbelin::Tools
