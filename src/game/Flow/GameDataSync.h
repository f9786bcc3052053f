#pragma once
#include <functional>
#include <memory>
#include <string>

/// Where the progress JSON is stored.
class GameDataSync {
public:
    virtual ~GameDataSync() = default;
    /// True when the save was stored (the preference store: written to disk; the cloud: sent), and
    /// only then is the save badge shown.
    virtual bool SaveSerializedProgress(const std::string& serializedProgress) = 0;
    /// Calls back exactly once with the stored text, or "" when nothing is stored.
    virtual void LoadSerializedProgress(std::function<void(const std::string&)> callback) = 0;
    virtual void ClearSavedProgress() = 0;
    /// Keeps a stored text that could not be read somewhere the next save does not overwrite.
    virtual void KeepUnreadableProgress(const std::string& serializedProgress) {}

    /// A new preference-store strategy on every call.
    static std::unique_ptr<GameDataSync> GetImplementation();
    /// Tests replace the strategy; an empty function restores the default.
    static void SetImplementationFactory(std::function<std::unique_ptr<GameDataSync>()> factory);
};
