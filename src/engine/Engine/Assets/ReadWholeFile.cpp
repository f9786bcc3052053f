#include "Engine/Assets/ReadWholeFile.h"
#include <filesystem>
#include <fstream>
#include <iterator>

namespace Engine {

bool ReadWholeFile(const std::string& path, std::string& out) {
    out.clear();
    std::error_code ec;
    // A folder opens as a stream on some systems and then fails on the first read.
    if (std::filesystem::is_directory(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    try {
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        out.clear();
        return false;
    }
    if (in.bad()) {
        out.clear();
        return false;
    }
    return true;
}

} // namespace Engine
