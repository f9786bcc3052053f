#pragma once
#include "Engine/Reflection/JsonFwd.h"
#include <string>

namespace Engine {

/// Key/value strings kept as one JSON object in <data folder>/prefs.json. Every change is written
/// at once and atomically (temp file, flush, rename) with the previous copy kept as prefs.json.bak;
/// a corrupt prefs.json falls back to the backup with a warning.
class PreferenceStore {
public:
    /// Where the store lives; reads it. An empty folder means the platform's per-user data folder.
    static void Open(const std::string& folder);
    static const std::string& Folder();
    /// The default per-user data folder (created if missing).
    static std::string DefaultFolder();

    static std::string GetString(const std::string& key, const std::string& fallback = "");
    /// False when the store could not be written to disk (the value is still kept in memory).
    static bool SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    /// Deletes a key that must not outlive its deletion anywhere on disk (a secret moved to a
    /// safer place): the backup copy is rewritten without it and a kept unreadable copy that
    /// mentions it is removed.
    static void PurgeKey(const std::string& key);
    static void DeleteAll();
    /// Writes the store now (every change already does; kept for callers that ask).
    static bool Save();

    /// Forgets everything in memory without touching disk (tests).
    static void ResetForTests();
};

} // namespace Engine
