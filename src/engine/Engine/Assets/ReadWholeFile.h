#pragma once
#include <string>

namespace Engine {

/// Reads a file's bytes into out. False (and out empty) when the file cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& out);

} // namespace Engine
