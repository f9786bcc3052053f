/*
 * Declares the hub for a server status answer, which adds two forms of time to the common fields.
 */
#pragma once
#include "Orbelin/Network/Events/ServiceEventHub.h"
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Orbelin::Network::Events {

struct ServerStatus_GetServerStatusEventTypes {
    enum class Type { GetServerStatus = 0 };
    enum class Status { Ok = 0, Error = 1, NetworkError = 2, HttpError = 3 };
    struct Response {
        Status eventStatus = Status::Ok;
        std::string status;
        // Comes before error here, unlike in the sibling responses, so initializing by position
        // needs a different order.
        int64_t code = 0;
        std::optional<std::string> error;
        int64_t milliseconds = 0;
        // Empty when no time was set, whereas milliseconds can only show 0.
        std::optional<std::chrono::system_clock::time_point> dateTime;
    };
};

class ServerStatus_GetServerStatusEvent
    : public ServiceEventHub<ServerStatus_GetServerStatusEvent, ServerStatus_GetServerStatusEventTypes::Type,
                             ServerStatus_GetServerStatusEventTypes::Response>,
      public ServerStatus_GetServerStatusEventTypes {
public:
    static std::string HubName() { return "ServerStatus_GetServerStatusEvent"; }
};

} // namespace Orbelin::Network::Events
