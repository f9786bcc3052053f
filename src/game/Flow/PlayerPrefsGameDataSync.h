#pragma once
#include "Flow/GameDataSync.h"

/// Progress in the preference store under "saved_state".
class PlayerPrefsGameDataSync : public GameDataSync {
public:
    static constexpr const char* Key = "saved_state";
    bool SaveSerializedProgress(const std::string& serializedProgress) override;
    void LoadSerializedProgress(std::function<void(const std::string&)> callback) override;
    /// Removes "saved_state" only; the portal's user name and other settings stay.
    void ClearSavedProgress() override;
    /// Writes saved_state.unreadable.json (then -2, -3, ...) beside the preference file.
    void KeepUnreadableProgress(const std::string& serializedProgress) override;
};
