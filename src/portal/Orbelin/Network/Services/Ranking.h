#pragma once
#include "Orbelin/Network/ServiceBase.h"
#include <optional>
#include <string>
#include <vector>

namespace Orbelin::Network::Services {

/// The portal's "Ranking" service. Each operation returns at once and answers through its hub.
class Ranking : public ServiceBase {
public:
    std::string Service() const override { return "Ranking"; }
    void GetRanking(const std::optional<std::string>& token);
    void SaveRank(int slotNumber, int score, const std::optional<std::string>& token);
};

} // namespace Orbelin::Network::Services
