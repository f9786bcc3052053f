#pragma once
#include "Orbelin/Network/ServiceBase.h"
#include <optional>
#include <string>
#include <vector>

namespace Orbelin::Network::Services {

/// The portal's "ServerStatus" service. Each operation returns at once and answers through its hub.
class ServerStatus : public ServiceBase {
public:
    std::string Service() const override { return "ServerStatus"; }
    void GetServerStatus(const std::optional<std::string>& token);
};

} // namespace Orbelin::Network::Services
