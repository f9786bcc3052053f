#include "Engine/Platform/PreferenceStore.h"
#include "Engine/Assets/ReadWholeFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Platform/SecureStorage.h"
#include "Engine/Reflection/Json.h"
#include <SDL.h>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Engine {

namespace fs = std::filesystem;

namespace {
struct State {
    std::string folder;
    Json values = Json::object();
    bool open = false;
    // The text of prefs.json as last read or written, when it parsed: only such a copy becomes the backup.
    std::string onDisk;
    bool onDiskGood = false;
    // prefs.json exists but could neither be read nor moved aside: it is never written over.
    bool blocked = false;
    // A write failed and was reported; the next failures stay quiet until a save succeeds again.
    bool failureReported = false;
    std::function<bool(PreferenceStore::FileOp, const std::string&)> fault;
    std::vector<std::pair<std::string, std::string>> secretMigrations;
};
State& S() {
    static State s;
    return s;
}

std::string StorePath() { return (fs::path(S().folder) / "prefs.json").string(); }

bool Faulty(PreferenceStore::FileOp op, const std::string& path) { return S().fault && S().fault(op, path); }

enum class ReadResult { Missing, Unreadable, Corrupt, Good };

/// Reads one store file: a JSON object of strings.
ReadResult ReadStoreFile(const std::string& path, Json& out, std::string& text) {
    std::error_code ec;
    auto status = fs::symlink_status(path, ec);
    if (status.type() == fs::file_type::not_found) return ReadResult::Missing;
    if (ec) return ReadResult::Unreadable;
    if (Faulty(PreferenceStore::FileOp::Read, path) || !ReadWholeFile(path, text)) return ReadResult::Unreadable;
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return ReadResult::Corrupt;
    out = Json::object();
    for (auto& [k, v] : j.items()) {
        if (!v.is_string()) return ReadResult::Corrupt;
        out[k] = v;
    }
    return ReadResult::Good;
}

/// Writes a whole file and syncs it; on any failure nothing is left of it.
bool WriteFileSynced(const std::string& path, const std::string& text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool injected = Faulty(PreferenceStore::FileOp::Write, path);
    size_t want = injected ? text.size() / 2 : text.size();
    size_t done = 0;
    bool ok = true;
    while (done < want) {
        ssize_t n = ::write(fd, text.data() + done, want - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    ok = ok && !injected && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) ::unlink(path.c_str());
    return ok;
}

bool RenameFile(const std::string& from, const std::string& to) {
    if (Faulty(PreferenceStore::FileOp::Rename, from)) return false;
    return std::rename(from.c_str(), to.c_str()) == 0;
}

/// Makes the renames themselves durable: without it a power cut can bring back the old names.
void SyncFolder() {
    int fd = ::open(S().folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

/// prefs.json.corrupt, then prefs.json.corrupt-2, -3, ...: every kept copy stays.
std::string KeptName(const std::string& path, int n) {
    std::string name = path;
    name += ".corrupt";
    if (n > 1) {
        name += '-';
        name += std::to_string(n);
    }
    return name;
}

std::vector<std::string> KeptCopies(const std::string& path) {
    std::vector<std::string> out;
    std::error_code ec;
    for (int n = 1;; ++n) {
        std::string name = KeptName(path, n);
        if (!fs::exists(fs::symlink_status(name, ec))) break;
        out.push_back(name);
    }
    return out;
}

std::string NextKeptName(const std::string& path) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        std::string name = KeptName(path, n);
        if (!fs::exists(fs::symlink_status(name, ec))) return name;
    }
}

/// Moves an unreadable prefs.json aside by rename (a copy of a file that cannot be read fails).
bool MoveAside(const std::string& path) {
    std::string kept = NextKeptName(path);
    if (!RenameFile(path, kept)) return false;
    SyncFolder();
    Log::Warning("Preferences: the unreadable " + path + " was kept as " + kept);
    return true;
}

void ReportWriteFailure(const std::string& why) {
    if (S().failureReported) return;
    S().failureReported = true;
    Log::Warning("Preferences: " + why + "; changes are kept in memory for this run and saved once it can be written");
}

/// Whether the folder takes a new file (a read-only or full disk, a folder that is a file).
bool FolderWritable() {
    std::string probe = (fs::path(S().folder) / "prefs.json.probe").string();
    bool ok = WriteFileSynced(probe, "probe");
    ::unlink(probe.c_str());
    return ok;
}

/// The one write path: prefs.json.tmp, the backup through prefs.json.bak.tmp, then the renames.
/// backupText, when given, replaces the usual backup (the previous good prefs.json).
bool WriteStore(const std::string* backupText = nullptr) {
    auto& s = S();
    std::string path = StorePath();
    std::error_code ec;
    fs::create_directories(s.folder, ec); // the folder may have been made writable (or removed) meanwhile
    if (s.blocked) {
        // The unreadable file may be readable by someone else: move it aside first or write nothing.
        if (!MoveAside(path)) {
            ReportWriteFailure(path + " cannot be read or moved aside, so it is not written over");
            return false;
        }
        s.blocked = false;
    }
    std::string text = s.values.dump(2);
    std::string tmp = path + ".tmp", bak = path + ".bak", bakTmp = bak + ".tmp";
    bool ok = WriteFileSynced(tmp, text);
    const std::string* backup = backupText ? backupText : (s.onDiskGood ? &s.onDisk : nullptr);
    if (ok && backup) {
        ok = WriteFileSynced(bakTmp, *backup) && RenameFile(bakTmp, bak);
        if (!ok) ::unlink(bakTmp.c_str());
    }
    ok = ok && RenameFile(tmp, path);
    if (!ok) {
        ::unlink(tmp.c_str());
        ReportWriteFailure("could not write " + path);
        return false;
    }
    SyncFolder();
    s.onDisk = std::move(text);
    s.onDiskGood = true;
    if (s.failureReported) Log::Info("Preferences: " + path + " is written again");
    s.failureReported = false;
    return true;
}

bool KeyInFile(const std::string& path, const std::string& key) {
    std::string text;
    return ReadWholeFile(path, text) && text.find("\"" + key + "\"") != std::string::npos;
}

void MigrateSecret(const std::string& key, const std::string& secretName) {
    auto& s = S();
    std::string path = StorePath();
    bool inCopies = KeyInFile(path + ".bak", key);
    for (const auto& kept : KeptCopies(path)) inCopies = inCopies || KeyInFile(kept, key);
    auto it = s.values.find(key);
    if (it == s.values.end() && !inCopies) return;
    if (it != s.values.end() && !SecureStorage::Get(secretName)) SecureStorage::Set(secretName, it->get<std::string>());
    Log::Info("Preferences: a plain-text secret was moved to secure storage and removed from the data folder");
    PreferenceStore::PurgeKey(key);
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
    s.onDisk.clear();
    s.onDiskGood = false;
    s.blocked = false;
    s.failureReported = false;
    std::error_code ec;
    fs::create_directories(s.folder, ec);
    std::string path = StorePath();
    // Temp files left by a run that was killed mid-save: the renamed files are complete without them.
    ::unlink((path + ".tmp").c_str());
    ::unlink((path + ".bak.tmp").c_str());
    ::unlink((path + ".probe").c_str());

    Json values;
    std::string text;
    ReadResult r = ReadStoreFile(path, values, text);
    if (r == ReadResult::Good) {
        s.values = std::move(values);
        s.onDisk = std::move(text);
        s.onDiskGood = true;
    } else if (r == ReadResult::Missing) {
        // A backup without a store: the store was moved aside and the run ended before its next save.
        Json backup;
        std::string backupText;
        if (ReadStoreFile(path + ".bak", backup, backupText) == ReadResult::Good) {
            Log::Info("Preferences: " + path + " is missing; using the backup copy");
            s.values = std::move(backup);
        }
    } else {
        std::string how = r == ReadResult::Unreadable ? "cannot be read" : "is corrupt";
        Json backup;
        std::string backupText;
        if (ReadStoreFile(path + ".bak", backup, backupText) == ReadResult::Good) {
            Log::Warning("Preferences: " + path + " " + how + "; using the backup copy");
            s.values = std::move(backup);
        } else {
            Log::Warning("Preferences: " + path + " " + how + " and there is no usable backup; starting empty");
        }
        if (!MoveAside(path)) {
            s.blocked = true;
            ReportWriteFailure(path + " cannot be read or moved aside, so it is not written over");
        }
    }
    if (!s.blocked && !FolderWritable()) ReportWriteFailure("the data folder " + s.folder + " cannot be written");
    for (const auto& [key, secretName] : std::vector(s.secretMigrations)) MigrateSecret(key, secretName);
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

bool PreferenceStore::DeleteKey(const std::string& key) {
    EnsureOpen();
    return !S().values.erase(key) || Save();
}

bool PreferenceStore::PurgeKey(const std::string& key) {
    EnsureOpen();
    S().values.erase(key);
    // The usual backup is the previous text, key included: this time both copies get the clean text.
    std::string clean = S().values.dump(2);
    if (!WriteStore(&clean)) return false;
    bool ok = true;
    for (const auto& kept : KeptCopies(StorePath()))
        if (KeyInFile(kept, key)) ok = ::unlink(kept.c_str()) == 0 && ok;
    SyncFolder();
    return ok;
}

bool PreferenceStore::DeleteAll() {
    EnsureOpen();
    S().values = Json::object();
    return Save();
}

bool PreferenceStore::Save() {
    EnsureOpen();
    return WriteStore();
}

void PreferenceStore::MoveToSecureStorageOnOpen(const std::string& key, const std::string& secretName) {
    for (const auto& m : S().secretMigrations)
        if (m.first == key) return;
    S().secretMigrations.emplace_back(key, secretName);
    if (S().open) MigrateSecret(key, secretName);
}

void PreferenceStore::SetFaultForTests(std::function<bool(FileOp op, const std::string& path)> fault) {
    S().fault = std::move(fault);
}

void PreferenceStore::ResetForTests() {
    auto& s = S();
    s.folder.clear();
    s.values = Json::object();
    s.open = false;
    s.onDisk.clear();
    s.onDiskGood = false;
    s.blocked = false;
    s.failureReported = false;
}

} // namespace Engine
