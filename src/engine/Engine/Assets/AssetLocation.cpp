/*
 * Finds the asset folder by testing directories on disk for a marker file. Resolve is the entry
 * point: a non-empty override is checked by Problem and is final even when it fails, while an
 * empty one leads through ExecutableDir and FindNear. An empty string means failure, and that
 * second path leaves error untouched on success, so the returned string is the thing to test. The
 * filesystem queries take an error_code, so a failed query gives a result instead of an exception.
 */
#include "Engine/Assets/AssetLocation.h"
#include <filesystem>
#include <system_error>
#include <vector>

namespace Engine {

namespace fs = std::filesystem;

namespace {
const char* const kMarker = "settings/project.json";

// Absolute and without "..", "." or a trailing slash, so that logs and messages name the real place.
std::string Absolute(const fs::path& dir) {
    std::error_code ec;
    fs::path p = fs::absolute(dir, ec);
    // If making it absolute fails, dir itself is normalised, so the result may stay relative. For
    // /opt/game/bin, the second candidate /opt/game/bin/../share/kelo/assets becomes
    // /opt/game/share/kelo/assets.
    std::string s = (ec ? dir : p).lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}
// The folders looked at, best first (the class comment gives the layouts).
std::vector<std::string> Candidates(const std::string& exeDir) {
    // An unknown executable folder must give no candidates; otherwise the first one would be plain
    // "assets", looked up in the current directory.
    if (exeDir.empty()) return {};
    const fs::path base(exeDir);
    return {Absolute(base / "assets"), Absolute(base / ".." / "share" / "kelo" / "assets")};
}
} // namespace

std::string AssetLocation::ExecutableDir() {
    // Linux names the running binary here; elsewhere the caller falls back to --assets.
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::string AssetLocation::FindNear(const std::string& exeDir) {
    for (const std::string& candidate : Candidates(exeDir)) {
        std::error_code ec;
        if (fs::is_regular_file(fs::path(candidate) / kMarker, ec)) return candidate;
    }
    return {};
}

std::string AssetLocation::Problem(const std::string& dir) {
    std::error_code ec;
    if (dir.empty()) return "no folder given";
    if (!fs::exists(dir, ec)) return "'" + dir + "' does not exist";
    if (!fs::is_directory(dir, ec)) return "'" + dir + "' is not a folder";
    if (!fs::is_regular_file(fs::path(dir) / kMarker, ec))
        return "'" + dir + "' is not an asset folder (it has no " + kMarker + ")";
    return {};
}

std::string AssetLocation::Resolve(const std::string& overrideDir, std::string& error) {
    if (!overrideDir.empty()) {
        error = Problem(overrideDir);
        if (!error.empty()) return {};
        return Absolute(overrideDir);
    }
    const std::string exeDir = ExecutableDir();
    std::string dir = FindNear(exeDir);
    if (dir.empty()) {
        error = "cannot find the game's assets (";
        const auto candidates = Candidates(exeDir);
        if (candidates.empty()) error += "the executable's folder is unknown";
        for (size_t i = 0; i < candidates.size(); ++i) error += (i ? " or " : "looked in ") + candidates[i];
        error += "); use --assets DIR";
    }
    return dir;
}

} // namespace Engine
