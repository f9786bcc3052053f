#pragma once
#include <optional>
#include <string>

namespace Orbelin::Tools {

/// "true"/"false" in any letter case, surrounding white space ignored; anything else is no bool.
class BoolText {
public:
    static std::optional<bool> Parse(const std::string& value);
};

} // namespace Orbelin::Tools
