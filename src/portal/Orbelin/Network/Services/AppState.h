#pragma once
#include "Orbelin/Network/ServiceBase.h"
#include <optional>
#include <string>
#include <vector>

namespace Orbelin::Network::Services {

/// The portal's "AppState" service. Each operation returns at once and answers through its hub.
class AppState : public ServiceBase {
public:
    std::string Service() const override { return "AppState"; }
    struct StateData {
        std::string name;
        std::string state;
    };
    void GetAppStates(const std::optional<std::string>& token);
    void SaveAppState(int slotNumber, const std::string& metaData, const StateData& stateData,
                      const std::optional<std::string>& token);
    void SaveAppState(int slotNumber, const std::string& metaData, const std::vector<StateData>& stateData,
                      const std::optional<std::string>& token);
    /// The state is sent as it is; the portal answers a load with its Base64.
    void LoadAppState(int slotNumber, const std::string& resourceName, const std::optional<std::string>& token);
    void RemoveAppState(int slotNumber, const std::optional<std::string>& token);
};

} // namespace Orbelin::Network::Services
