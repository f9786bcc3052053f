/*
 * Defines the event that carries the application configuration's answer, or its failure, to
 * listeners. The enums and the response record sit in a separate base, because ServiceEventHub
 * takes them as template arguments before the hub class is complete.
 */
#pragma once
#include "Orbelin/Network/Events/ServiceEventHub.h"
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Orbelin::Network::Events {

struct AppConfig_GetAppConfigEventTypes {
    enum class Type { GetAppConfig = 0 };
    enum class Status { Ok = 0, Error = 1, NetworkError = 2, HttpError = 3 };
    struct Response {
        // The outcome as one of the four Status values; the text field status below is separate,
        // and setting one does not change the other.
        Status eventStatus = Status::Ok;
        std::string status;
        // An optional field can keep a missing text apart from an empty one; plain strings such as
        // config and playerName cannot.
        std::optional<std::string> error;
        int64_t code = 0;
        std::string config;
        std::optional<std::string> urnServiceUrl;
        std::optional<std::string> appUrnPath;
        std::optional<std::string> token;
        int32_t sessionTicket = 0;
        std::optional<std::string> applicationName;
        std::optional<std::string> applicationVersion;
        std::optional<std::string> deploymentType;
        bool saveStateEnabled = false;
        bool saveScoreEnabled = false;
        int32_t saveStateMaxSlots = 0;
        std::string playerName;
        std::string playerGender;
        bool playerLogged = false;
        int32_t playerId = 0;
    };
};

// Inheriting the types struct as well lets callers name Type, Status and Response through the hub.
class AppConfig_GetAppConfigEvent
    : public ServiceEventHub<AppConfig_GetAppConfigEvent, AppConfig_GetAppConfigEventTypes::Type,
                             AppConfig_GetAppConfigEventTypes::Response>,
      public AppConfig_GetAppConfigEventTypes {
public:
    static std::string HubName() { return "AppConfig_GetAppConfigEvent"; }
};

} // namespace Orbelin::Network::Events
