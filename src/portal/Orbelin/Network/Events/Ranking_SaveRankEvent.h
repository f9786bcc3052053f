/*
 * Declares the hub for a saved rank's outcome, whose Response adds a credit number to the common
 * fields.
 */
#pragma once
#include "Orbelin/Network/Events/ServiceEventHub.h"
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Orbelin::Network::Events {

struct Ranking_SaveRankEventTypes {
    enum class Type { SaveRank = 0 };
    enum class Status { Ok = 0, Error = 1, NetworkError = 2, HttpError = 3 };
    struct Response {
        Status eventStatus = Status::Ok;
        std::string status;
        std::optional<std::string> error;
        int64_t code = 0;
        // Defaults to 0, and ServiceBase::Call restores that default if the answer proves
        // unreadable, so 0 alone does not prove success.
        int32_t credit = 0;
    };
};

class Ranking_SaveRankEvent : public ServiceEventHub<Ranking_SaveRankEvent, Ranking_SaveRankEventTypes::Type,
                                                     Ranking_SaveRankEventTypes::Response>,
                              public Ranking_SaveRankEventTypes {
public:
    static std::string HubName() { return "Ranking_SaveRankEvent"; }
};

} // namespace Orbelin::Network::Events
