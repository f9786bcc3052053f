#pragma once
#include <optional>
#include <stdexcept>
#include <string>

namespace Orbelin::Tools {

/// Base64 (RFC 4648, standard alphabet, padded) over UTF-8 text.
class Coder {
public:
    struct FormatError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    static std::optional<std::string> EncodeBase64(const std::optional<std::string>& text);
    /// Throws FormatError for anything that is not strict padded Base64.
    static std::optional<std::string> DecodeBase64(const std::optional<std::string>& text);
};

} // namespace Orbelin::Tools
