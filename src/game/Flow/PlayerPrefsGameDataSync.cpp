#include "Flow/PlayerPrefsGameDataSync.h"
#include "Engine/Core/Log.h"
#include "Engine/Platform/PreferenceStore.h"
#include <filesystem>
#include <fstream>
#include <iterator>

bool PlayerPrefsGameDataSync::SaveSerializedProgress(const std::string& serializedProgress) {
    // The store writes itself to disk (atomically) on every change; the badge needs that write to succeed.
    return Engine::PreferenceStore::SetString(Key, serializedProgress);
}

void PlayerPrefsGameDataSync::LoadSerializedProgress(std::function<void(const std::string&)> callback) {
    std::string text = Engine::PreferenceStore::GetString(Key, "");
    if (callback) callback(text);
}

void PlayerPrefsGameDataSync::ClearSavedProgress() { Engine::PreferenceStore::DeleteKey(Key); }

void PlayerPrefsGameDataSync::KeepUnreadableProgress(const std::string& serializedProgress) {
    namespace fs = std::filesystem;
    fs::path folder = Engine::PreferenceStore::Folder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    fs::path file = folder / "saved_state.unreadable.json";
    for (int n = 2; fs::exists(file, ec); ++n) {
        // Every start reads the same record until a save replaces it: one copy of it is enough.
        std::ifstream kept(file, std::ios::binary);
        std::string keptText((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
        if (kept && keptText == serializedProgress) return;
        file = folder / ("saved_state.unreadable-" + std::to_string(n) + ".json");
    }
    std::ofstream out(file, std::ios::binary);
    out << serializedProgress;
    out.flush();
    if (!out) {
        Engine::Log::Error("Progress: could not keep the unreadable record aside in " + file.string());
        return;
    }
    Engine::Log::Warning("Progress: the unreadable record was kept in " + file.string());
}
