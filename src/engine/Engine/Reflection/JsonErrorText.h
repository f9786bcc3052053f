#pragma once
#include <exception>
#include <string>

namespace Engine {

/// The message of a JSON library error as people should read it: without the library's internal
/// "[json.exception.parse_error.101] " prefix, and cut to a few hundred bytes (an overflowing number
/// or a broken string is quoted whole by the library).
std::string JsonErrorText(const std::exception& e);

} // namespace Engine
