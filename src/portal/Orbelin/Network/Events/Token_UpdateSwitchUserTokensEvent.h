/*
 * Declares the hub for the outcome of refreshing several switch tokens at once, with a list of
 * flags besides the common fields.
 */
#pragma once
#include "Orbelin/Network/Events/ServiceEventHub.h"
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Orbelin::Network::Events {

struct Token_UpdateSwitchUserTokensEventTypes {
    enum class Type { UpdateSwitchUserTokens = 0 };
    enum class Status { Ok = 0, Error = 1, NetworkError = 2, HttpError = 3 };
    struct Response {
        Status eventStatus = Status::Ok;
        std::string status;
        std::optional<std::string> error;
        int64_t code = 0;
        // Not optional, so a missing list and an empty one look alike. The elements are packed
        // bits: bind them by value, not as bool&.
        std::vector<bool> switchUserTokensValid;
    };
};

class Token_UpdateSwitchUserTokensEvent
    : public ServiceEventHub<Token_UpdateSwitchUserTokensEvent, Token_UpdateSwitchUserTokensEventTypes::Type,
                             Token_UpdateSwitchUserTokensEventTypes::Response>,
      public Token_UpdateSwitchUserTokensEventTypes {
public:
    static std::string HubName() { return "Token_UpdateSwitchUserTokensEvent"; }
};

} // namespace Orbelin::Network::Events
