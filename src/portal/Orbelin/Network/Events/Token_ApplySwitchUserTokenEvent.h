/*
 * Declares the hub for the outcome of applying a switch token. The Response carries no token or
 * user data, only the common result fields.
 */
#pragma once
#include "Orbelin/Network/Events/ServiceEventHub.h"
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Orbelin::Network::Events {

struct Token_ApplySwitchUserTokenEventTypes {
    enum class Type { ApplySwitchUserToken = 0 };
    enum class Status { Ok = 0, Error = 1, NetworkError = 2, HttpError = 3 };
    struct Response {
        Status eventStatus = Status::Ok;
        // ServiceBase::Call puts its own text here on failures it detects; StatusVerdict copies
        // the server's, or "" if there is none.
        std::string status;
        std::optional<std::string> error;
        int64_t code = 0;
    };
};

class Token_ApplySwitchUserTokenEvent
    : public ServiceEventHub<Token_ApplySwitchUserTokenEvent, Token_ApplySwitchUserTokenEventTypes::Type,
                             Token_ApplySwitchUserTokenEventTypes::Response>,
      public Token_ApplySwitchUserTokenEventTypes {
public:
    static std::string HubName() { return "Token_ApplySwitchUserTokenEvent"; }
};

} // namespace Orbelin::Network::Events
