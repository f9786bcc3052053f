/*
 * Shortens a JSON exception's message by erasing through the first "] " when the known prefix is
 * present, then limiting the length.
 */
#include "Engine/Reflection/JsonErrorText.h"
#include <cstring>

namespace Engine {

namespace {
constexpr size_t kMaxMessage = 300;
}

std::string JsonErrorText(const std::exception& e) {
    std::string what = e.what();
    static constexpr const char* kPrefix = "[json.exception.";
    if (what.rfind(kPrefix, 0) == 0) {
        auto close = what.find("] ");
        if (close != std::string::npos) what.erase(0, close + 2);
    }
    // The limit excludes the dots, so a 1000-byte message becomes 303 bytes.
    if (what.size() > kMaxMessage) {
        what.resize(kMaxMessage);
        what += "...";
    }
    return what;
}

} // namespace Engine
