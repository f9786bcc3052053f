#pragma once
#include "Engine/Reflection/JsonFwd.h"
#include <functional>
#include <string>

namespace Engine {

/// Key/value strings kept as one JSON object in <data folder>/prefs.json. Every change is written
/// at once and atomically (temp file, sync, rename, folder sync) with the previous good copy kept as
/// prefs.json.bak, itself written through a temp file and a rename. A prefs.json that cannot be read
/// or parsed falls back to the backup with a warning and is moved aside as prefs.json.corrupt (then
/// -2, -3, ...); one that cannot even be moved aside is never written over.
class PreferenceStore {
public:
    /// Where the store lives; reads it. An empty folder means the platform's per-user data folder.
    /// Warns once when the folder cannot be written (the values are then kept for the run only).
    static void Open(const std::string& folder);
    static const std::string& Folder();
    /// The default per-user data folder (created if missing).
    static std::string DefaultFolder();

    static std::string GetString(const std::string& key, const std::string& fallback = "");
    /// False when the store could not be written to disk (the value is still kept in memory).
    static bool SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    /// False when the deletion could not be written to disk.
    static bool DeleteKey(const std::string& key);
    /// Deletes a key that must not outlive its deletion anywhere on disk (a secret moved to a
    /// safer place): the backup copy is rewritten without it and kept unreadable copies that
    /// mention it are removed. False when a copy could not be rewritten.
    static bool PurgeKey(const std::string& key);
    static bool DeleteAll();
    /// Writes the store now (every change already does; kept for callers that ask).
    static bool Save();

    /// A key older versions kept in plain text that belongs in SecureStorage: every Open moves its
    /// value there under secretName (an existing secret wins) and purges the key from every copy.
    /// Applied at once too when the store is already open.
    static void MoveToSecureStorageOnOpen(const std::string& key, const std::string& secretName);

    /// What a test's disk fault sees: the operation and the file's path.
    enum class FileOp { Read, Write, Rename };
    /// Tests simulate disk faults: an operation for which the function returns true fails (a write
    /// fails halfway, after part of the file was written). An empty function removes the fault.
    static void SetFaultForTests(std::function<bool(FileOp op, const std::string& path)> fault);
    /// Forgets everything in memory without touching disk (tests).
    static void ResetForTests();
};

} // namespace Engine
