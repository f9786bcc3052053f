#include "Engine/Platform/PreferenceStore.h"
#include "Engine/Assets/ReadWholeFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Reflection/Json.h"
#include <SDL.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace Engine {

namespace fs = std::filesystem;

namespace {
struct State {
    std::string folder;
    Json values = Json::object();
    bool open = false;
    bool fileGood = true; // prefs.json on disk parses (only a good copy becomes the backup)
};
State& S() {
    static State s;
    return s;
}

std::string StorePath() { return (fs::path(S().folder) / "prefs.json").string(); }

/// Reads one store file; nullopt when missing, unreadable or not a JSON object of strings.
std::optional<Json> ReadStoreFile(const std::string& path, bool& existed) {
    existed = fs::exists(path);
    if (!existed) return std::nullopt;
    std::string text;
    ReadWholeFile(path, text);
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    Json clean = Json::object();
    for (auto& [k, v] : j.items()) {
        if (!v.is_string()) return std::nullopt;
        clean[k] = v;
    }
    return clean;
}

bool WriteAtomically(const std::string& path, const std::string& text, bool keepBackup) {
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::remove(tmp.c_str());
        return false;
    }
    std::error_code ec;
    if (keepBackup && fs::exists(path)) {
        // Keep the previous good copy: a crash after this point still leaves one readable store.
        fs::copy_file(path, path + ".bak", fs::copy_options::overwrite_existing, ec);
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

void EnsureOpen() {
    if (!S().open) PreferenceStore::Open("");
}
} // namespace

std::string PreferenceStore::DefaultFolder() {
    char* p = SDL_GetPrefPath("Zelm", "Kelo");
    std::string out = p ? p : "";
    SDL_free(p);
    if (out.empty()) out = (fs::temp_directory_path() / "kelo").string();
    return out;
}

void PreferenceStore::Open(const std::string& folder) {
    auto& s = S();
    s.folder = folder.empty() ? DefaultFolder() : folder;
    s.values = Json::object();
    s.open = true;
    s.fileGood = true;
    std::error_code ec;
    fs::create_directories(s.folder, ec);
    std::string path = StorePath();
    bool existed = false;
    if (auto j = ReadStoreFile(path, existed)) {
        s.values = std::move(*j);
        return;
    }
    if (!existed) return;
    s.fileGood = false;
    bool bakExisted = false;
    if (auto b = ReadStoreFile(path + ".bak", bakExisted)) {
        Log::Warning("Preferences: " + path + " is unreadable; using the backup copy");
        s.values = std::move(*b);
    } else {
        Log::Warning("Preferences: " + path + " is unreadable and there is no usable backup; starting empty");
    }
    // Keep the unreadable file for inspection; the next save writes a good one.
    fs::copy_file(path, path + ".corrupt", fs::copy_options::overwrite_existing, ec);
}

const std::string& PreferenceStore::Folder() {
    EnsureOpen();
    return S().folder;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) {
    EnsureOpen();
    auto it = S().values.find(key);
    return it == S().values.end() ? fallback : it->get<std::string>();
}

bool PreferenceStore::SetString(const std::string& key, const std::string& value) {
    EnsureOpen();
    S().values[key] = value;
    return Save();
}

bool PreferenceStore::HasKey(const std::string& key) {
    EnsureOpen();
    return S().values.contains(key);
}

void PreferenceStore::DeleteKey(const std::string& key) {
    EnsureOpen();
    if (S().values.erase(key)) Save();
}

void PreferenceStore::PurgeKey(const std::string& key) {
    EnsureOpen();
    S().values.erase(key);
    std::string text = S().values.dump(2);
    std::string path = StorePath();
    // The store's own save rotates the old text (key included) into the backup, so both files are
    // written with the clean text.
    if (!WriteAtomically(path, text, false) || !WriteAtomically(path + ".bak", text, false)) {
        Log::Error("Preferences: could not write " + path);
        return;
    }
    S().fileGood = true;
    if (std::string kept; ReadWholeFile(path + ".corrupt", kept)) {
        if (kept.find("\"" + key + "\"") != std::string::npos) std::remove((path + ".corrupt").c_str());
    }
}

void PreferenceStore::DeleteAll() {
    EnsureOpen();
    S().values = Json::object();
    Save();
}

bool PreferenceStore::Save() {
    EnsureOpen();
    if (!WriteAtomically(StorePath(), S().values.dump(2), S().fileGood)) {
        Log::Error("Preferences: could not write " + StorePath());
        return false;
    }
    S().fileGood = true;
    return true;
}

void PreferenceStore::ResetForTests() {
    auto& s = S();
    s.folder.clear();
    s.values = Json::object();
    s.open = false;
}

} // namespace Engine
