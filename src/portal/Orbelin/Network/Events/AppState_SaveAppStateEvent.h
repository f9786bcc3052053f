/*
 * Declares the hub for a save's outcome. The Response does not echo what was saved; a listener
 * that needs it must keep its own copy.
 */
#pragma once
#include "Orbelin/Network/Events/ServiceEventHub.h"
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Orbelin::Network::Events {

struct AppState_SaveAppStateEventTypes {
    // Must keep a member at 0, because ServiceBase::Call raises the event as static_cast<Type>(0).
    enum class Type { SaveAppState = 0 };
    enum class Status { Ok = 0, Error = 1, NetworkError = 2, HttpError = 3 };
    struct Response {
        Status eventStatus = Status::Ok;
        std::string status;
        std::optional<std::string> error;
        int64_t code = 0;
    };
};

class AppState_SaveAppStateEvent
    : public ServiceEventHub<AppState_SaveAppStateEvent, AppState_SaveAppStateEventTypes::Type,
                             AppState_SaveAppStateEventTypes::Response>,
      public AppState_SaveAppStateEventTypes {
public:
    static std::string HubName() { return "AppState_SaveAppStateEvent"; }
};

} // namespace Orbelin::Network::Events
