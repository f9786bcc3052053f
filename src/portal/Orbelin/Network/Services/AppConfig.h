#pragma once
#include "Orbelin/Network/ServiceBase.h"
#include <optional>
#include <string>
#include <vector>

namespace Orbelin::Network::Services {

/// The portal's "AppConfig" service. Each operation returns at once and answers through its hub.
class AppConfig : public ServiceBase {
public:
    std::string Service() const override { return "AppConfig"; }
    void GetAppConfig(const std::optional<std::string>& token);
};

} // namespace Orbelin::Network::Services
