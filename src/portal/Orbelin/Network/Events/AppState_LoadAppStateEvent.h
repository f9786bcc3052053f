/*
 * Declares the hub for a load's outcome. The Types struct stands apart because the hub hands Type
 * and Response to its own base as template arguments, before its own body is defined.
 */
#pragma once
#include "Orbelin/Network/Events/ServiceEventHub.h"
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Orbelin::Network::Events {

struct AppState_LoadAppStateEventTypes {
    enum class Type { LoadAppState = 0 };
    enum class Status { Ok = 0, Error = 1, NetworkError = 2, HttpError = 3 };
    struct Response {
        Status eventStatus = Status::Ok;
        std::string status;
        std::optional<std::string> error;
        int64_t code = 0;
        // Without a value on failure, which keeps it distinct from a state that is an empty
        // string.
        std::optional<std::string> state;
    };
};

class AppState_LoadAppStateEvent
    : public ServiceEventHub<AppState_LoadAppStateEvent, AppState_LoadAppStateEventTypes::Type,
                             AppState_LoadAppStateEventTypes::Response>,
      public AppState_LoadAppStateEventTypes {
public:
    static std::string HubName() { return "AppState_LoadAppStateEvent"; }
};

} // namespace Orbelin::Network::Events
