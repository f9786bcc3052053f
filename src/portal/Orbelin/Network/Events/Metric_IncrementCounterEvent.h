/*
 * Declares the hub for an increment's outcome. No new total comes back in the Response; the hub
 * for reading a counter is the one whose Response has a count.
 */
#pragma once
#include "Orbelin/Network/Events/ServiceEventHub.h"
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Orbelin::Network::Events {

struct Metric_IncrementCounterEventTypes {
    enum class Type { IncrementCounter = 0 };
    enum class Status { Ok = 0, Error = 1, NetworkError = 2, HttpError = 3 };
    struct Response {
        Status eventStatus = Status::Ok;
        std::string status;
        std::optional<std::string> error;
        // Holds the HTTP result's code when ServiceBase::Call starts, before any reader runs.
        int64_t code = 0;
    };
};

class Metric_IncrementCounterEvent
    : public ServiceEventHub<Metric_IncrementCounterEvent, Metric_IncrementCounterEventTypes::Type,
                             Metric_IncrementCounterEventTypes::Response>,
      public Metric_IncrementCounterEventTypes {
public:
    static std::string HubName() { return "Metric_IncrementCounterEvent"; }
};

} // namespace Orbelin::Network::Events
