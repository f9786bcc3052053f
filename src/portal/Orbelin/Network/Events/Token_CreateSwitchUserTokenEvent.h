/*
 * Declares the hub for a newly created switch token, whose Response adds the login, the user id
 * and the token to the common fields.
 */
#pragma once
#include "Orbelin/Network/Events/ServiceEventHub.h"
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Orbelin::Network::Events {

struct Token_CreateSwitchUserTokenEventTypes {
    enum class Type { CreateSwitchUserToken = 0 };
    enum class Status { Ok = 0, Error = 1, NetworkError = 2, HttpError = 3 };
    struct Response {
        Status eventStatus = Status::Ok;
        std::string status;
        std::optional<std::string> error;
        int64_t code = 0;
        std::optional<std::string> login;
        // A plain number with no empty state: 0 also means that no id was set, while login and
        // switchUserToken show absence by having no value.
        int32_t userId = 0;
        std::optional<std::string> switchUserToken;
    };
};

class Token_CreateSwitchUserTokenEvent
    : public ServiceEventHub<Token_CreateSwitchUserTokenEvent, Token_CreateSwitchUserTokenEventTypes::Type,
                             Token_CreateSwitchUserTokenEventTypes::Response>,
      public Token_CreateSwitchUserTokenEventTypes {
public:
    static std::string HubName() { return "Token_CreateSwitchUserTokenEvent"; }
};

} // namespace Orbelin::Network::Events
