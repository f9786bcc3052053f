#pragma once
#include "Flow/GameDataSync.h"
#include <cstdint>
#include <functional>
#include <string>

/// Progress in the portal's saved-state slot 0. Present but never selected; until the portal
/// client provides its session it reads as "not logged in".
class CloudGameDataSync : public GameDataSync {
public:
    static constexpr int slotNumber = 0;
    static constexpr const char* metaData = "metadata";
    static constexpr const char* stateName = "state name";

    struct Response {
        int eventStatus = 0; // Ok 0, Error 1, NetworkError 2, HttpError 3
        std::string status;
        int64_t code = 0;
        std::string error;
        std::string state;
    };
    /// What this strategy needs from the portal client's saved-state service. Each request returns
    /// false when it cannot be sent; otherwise the handler is called once with the answer.
    class Portal {
    public:
        virtual ~Portal() = default;
        virtual bool UserLogged() const = 0;
        virtual bool SaveAppState(int slot, const std::string& metaData, const std::string& name,
                                  const std::string& state, std::function<void(const Response&)> handler) = 0;
        virtual bool LoadAppState(int slot, const std::string& name, std::function<void(const Response&)> handler) = 0;
        virtual bool RemoveAppState(int slot) = 0;
    };
    static void SetPortal(Portal* portal);
    static Portal* GetPortal();

    bool SaveSerializedProgress(const std::string& serializedProgress) override;
    void LoadSerializedProgress(std::function<void(const std::string&)> callback) override;
    void ClearSavedProgress() override;
};
