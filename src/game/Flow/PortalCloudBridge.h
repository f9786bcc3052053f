#pragma once
#include "Flow/CloudGameDataSync.h"

/// Joins the cloud progress strategy to the portal client's saved-state service. A request that
/// cannot be sent (services off, no service) is refused at once. Until a load has been answered by
/// the portal (or the player reset the progress) no save is sent, so a failed load never leads to
/// an empty record overwriting the player's slot.
class PortalCloudBridge : public CloudGameDataSync::Portal {
public:
    bool UserLogged() const override;
    bool SaveAppState(int slot, const std::string& metaData, const std::string& name, const std::string& state,
                      std::function<void(const CloudGameDataSync::Response&)> handler) override;
    bool LoadAppState(int slot, const std::string& name,
                      std::function<void(const CloudGameDataSync::Response&)> handler) override;
    bool RemoveAppState(int slot) override;

    /// Whether the portal's slot has been read (or reset) in this run.
    bool SlotRead() const { return slotRead_; }
    /// The bridge the game uses; installed into the cloud strategy on start.
    static PortalCloudBridge& Instance();

private:
    bool slotRead_ = false;
    int next_ = 0;
};
