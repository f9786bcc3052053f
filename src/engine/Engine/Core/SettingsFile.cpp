/*
 * Loads a JSON object and copies single fields into the caller's variables after checking type and
 * range. Open must come first: it sets the name used in messages, clears the problem count and
 * replaces the held object. The readers then pull from that object and report through Problem,
 * which both logs and counts, so Ok sums up the whole read.
 */
#include "Engine/Core/SettingsFile.h"
#include "Engine/Assets/ReadWholeFile.h"
#include "Engine/Core/Log.h"
#include <cmath>
#include <filesystem>

namespace Engine {

namespace {
/// "settings/<file>" when the file is in a settings folder, as every settings file is; else the path.
std::string DisplayName(const std::string& file) {
    std::filesystem::path p(file);
    if (p.parent_path().filename() == "settings") return "settings/" + p.filename().string();
    return file;
}

/// The JSON library's message without its "[json.exception.parse_error.101] " prefix.
std::string Reason(const std::exception& e) {
    std::string what = e.what();
    if (what.rfind("[json.exception.", 0) == 0)
        if (auto end = what.find("] "); end != std::string::npos) what = what.substr(end + 2);
    return what;
}
} // namespace

bool SettingsFile::Open(const std::string& file) {
    name_ = DisplayName(file);
    problems_ = 0;
    // Starts from an empty object, so after a failed Open the readers find no field and the
    // caller's defaults stand.
    root_ = Json::object();
    std::string text;
    if (!ReadWholeFile(file, text)) {
        // Only a warning, and not counted: a missing file leaves Ok() true, while bad JSON makes
        // it false.
        Log::Warning(name_ + ": not found or cannot be read");
        return false;
    }
    Json parsed;
    try {
        parsed = Json::parse(text);
    } catch (const Json::exception& e) {
        // out_of_range too: a number like 1e400 is no reason to stop.
        Log::Error(name_ + ": not valid JSON: " + Reason(e));
        ++problems_;
        return false;
    }
    if (!parsed.is_object()) {
        Log::Error(name_ + ": must be a JSON object of settings");
        ++problems_;
        return false;
    }
    root_ = std::move(parsed);
    return true;
}

void SettingsFile::Problem(const std::string& field, const std::string& message) {
    Log::Error(name_ + ": field '" + field + "' " + message);
    ++problems_;
}

void SettingsFile::Number(const char* field, float& out, float min, float max) {
    // Needed before root_[field], which would insert a null entry for a missing key.
    if (!Has(field)) return;
    const Json& v = root_[field];
    if (!v.is_number()) return Problem(field, "must be a number");
    double d = v.get<double>();
    // Compared as double, before narrowing to float, and both ends are allowed.
    if (!std::isfinite(d) || d < min || d > max)
        return Problem(field, "must be from " + std::to_string(min) + " to " + std::to_string(max));
    out = static_cast<float>(d);
}

void SettingsFile::Integer(const char* field, int& out, int min, int max) {
    if (!Has(field)) return;
    const Json& v = root_[field];
    if (!v.is_number()) return Problem(field, "must be a whole number");
    double d = v.get<double>();
    // Tests the value, not the spelling: 3.0 is taken as 3, while 2.5 is refused.
    if (d != std::floor(d)) return Problem(field, "must be a whole number");
    // Must come before the cast, since converting a double outside the range of int is undefined.
    if (!(d >= min && d <= max))
        return Problem(field, "must be from " + std::to_string(min) + " to " + std::to_string(max));
    out = static_cast<int>(d);
}

void SettingsFile::Bool(const char* field, bool& out) {
    if (!Has(field)) return;
    if (!root_[field].is_boolean()) return Problem(field, "must be true or false");
    out = root_[field].get<bool>();
}

void SettingsFile::Strings(const char* field, std::vector<std::string>& out) {
    if (!Has(field)) return;
    const Json& v = root_[field];
    if (!v.is_array()) return Problem(field, "must be a list of names");
    // Collected apart so that one bad item leaves out untouched instead of half filled. An empty
    // list is valid and empties out.
    std::vector<std::string> names;
    for (size_t i = 0; i < v.size(); ++i) {
        // Items are counted from 1 in the message, so index 0 is reported as item 1.
        if (!v[i].is_string()) return Problem(field, "item " + std::to_string(i + 1) + " must be a name");
        names.push_back(v[i].get<std::string>());
    }
    out = std::move(names);
}

} // namespace Engine
