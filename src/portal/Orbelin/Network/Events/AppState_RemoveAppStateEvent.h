/*
 * Declares the hub for a removal's outcome. Its Response has the common fields alone, so listeners
 * learn the verdict and nothing about the removed data.
 */
#pragma once
#include "Orbelin/Network/Events/ServiceEventHub.h"
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Orbelin::Network::Events {

struct AppState_RemoveAppStateEventTypes {
    enum class Type { RemoveAppState = 0 };
    // ServiceBase::Call casts 1, 2 and 3 to this enum, so the numbers must keep their meaning.
    enum class Status { Ok = 0, Error = 1, NetworkError = 2, HttpError = 3 };
    struct Response {
        Status eventStatus = Status::Ok;
        std::string status;
        std::optional<std::string> error;
        int64_t code = 0;
    };
};

class AppState_RemoveAppStateEvent
    : public ServiceEventHub<AppState_RemoveAppStateEvent, AppState_RemoveAppStateEventTypes::Type,
                             AppState_RemoveAppStateEventTypes::Response>,
      public AppState_RemoveAppStateEventTypes {
public:
    static std::string HubName() { return "AppState_RemoveAppStateEvent"; }
};

} // namespace Orbelin::Network::Events
