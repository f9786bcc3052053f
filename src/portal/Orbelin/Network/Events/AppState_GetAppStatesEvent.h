/*
 * Declares the hub on which the outcome of one state listing is raised, with its payload.
 * ServiceBase::Call, run with this hub, fills the common Response fields and its reader adds the
 * slots.
 */
#pragma once
#include "Orbelin/Network/Events/ServiceEventHub.h"
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Orbelin::Network::Events {

struct AppState_GetAppStatesEventTypes {
    enum class Type { GetAppState = 0 };
    enum class Status { Ok = 0, Error = 1, NetworkError = 2, HttpError = 3 };
    struct Slot {
        int32_t slotNumber = 0;
        std::optional<std::string> metadata;
    };
    struct Response {
        Status eventStatus = Status::Ok;
        std::string status;
        std::optional<std::string> error;
        int64_t code = 0;
        // Empty optional until a reader sets it, so "no list given" stays distinct from a list
        // with zero slots.
        std::optional<std::vector<Slot>> slots;
    };
};

class AppState_GetAppStatesEvent
    : public ServiceEventHub<AppState_GetAppStatesEvent, AppState_GetAppStatesEventTypes::Type,
                             AppState_GetAppStatesEventTypes::Response>,
      public AppState_GetAppStatesEventTypes {
public:
    static std::string HubName() { return "AppState_GetAppStatesEvent"; }
};

} // namespace Orbelin::Network::Events
