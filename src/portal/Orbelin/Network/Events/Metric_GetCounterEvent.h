/*
 * Declares the hub for a counter reading, whose Response adds the key and the count to the common
 * fields. ServiceBase::Call reaches the transport failure as the number 2, so the odd enumerator
 * spelling does not matter there.
 */
#pragma once
#include "Orbelin/Network/Events/ServiceEventHub.h"
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Orbelin::Network::Events {

struct Metric_GetCounterEventTypes {
    enum class Type { GetCounter = 0 };
    // The portal has always spelt the transport failure this way; listeners compare by name.
    enum class Status { Ok = 0, Error = 1, NrtworkError = 2, HttpError = 3 };
    struct Response {
        Status eventStatus = Status::Ok;
        std::string status;
        std::optional<std::string> error;
        int64_t code = 0;
        std::optional<std::string> key;
        // Stays 0 on failure too, so check eventStatus before taking 0 as a real count.
        int32_t count = 0;
    };
};

class Metric_GetCounterEvent : public ServiceEventHub<Metric_GetCounterEvent, Metric_GetCounterEventTypes::Type,
                                                      Metric_GetCounterEventTypes::Response>,
                               public Metric_GetCounterEventTypes {
public:
    static std::string HubName() { return "Metric_GetCounterEvent"; }
};

} // namespace Orbelin::Network::Events
