/*
 * Declares the hub for a ranking request's outcome, with a Response limited to the verdict, its
 * texts and the code.
 */
#pragma once
#include "Orbelin/Network/Events/ServiceEventHub.h"
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Orbelin::Network::Events {

struct Ranking_GetRankingEventTypes {
    enum class Type { GetRanking = 0 };
    enum class Status { Ok = 0, Error = 1, NetworkError = 2, HttpError = 3 };
    struct Response {
        // Starts as Ok, so a reader passed to ServiceBase::Call must set Error itself, as
        // StatusVerdict does for "ERROR".
        Status eventStatus = Status::Ok;
        std::string status;
        std::optional<std::string> error;
        int64_t code = 0;
    };
};

class Ranking_GetRankingEvent : public ServiceEventHub<Ranking_GetRankingEvent, Ranking_GetRankingEventTypes::Type,
                                                       Ranking_GetRankingEventTypes::Response>,
                                public Ranking_GetRankingEventTypes {
public:
    static std::string HubName() { return "Ranking_GetRankingEvent"; }
};

} // namespace Orbelin::Network::Events
