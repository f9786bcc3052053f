#pragma once
#include "Orbelin/Network/ServiceBase.h"
#include <optional>
#include <string>
#include <vector>

namespace Orbelin::Network::Services {

/// The portal's "Metric" service. Each operation returns at once and answers through its hub.
class Metric : public ServiceBase {
public:
    std::string Service() const override { return "Metric"; }
    void GetCounter(const std::string& key, const std::optional<std::string>& token);
    void IncrementCounter(const std::string& key, int increment, const std::optional<std::string>& token);
};

} // namespace Orbelin::Network::Services
