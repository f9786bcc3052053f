/*
 * Declares the hub for a created session token, whose Response adds the token and a session ticket
 * to the common fields.
 */
#pragma once
#include "Orbelin/Network/Events/ServiceEventHub.h"
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Orbelin::Network::Events {

struct Token_CreateTokenEventTypes {
    enum class Type { CreateToken = 0 };
    enum class Status { Ok = 0, Error = 1, NetworkError = 2, HttpError = 3 };
    struct Response {
        Status eventStatus = Status::Ok;
        std::string status;
        std::optional<std::string> error;
        int64_t code = 0;
        std::optional<std::string> token;
        // Same width as RestAPI::SessionTicket, which Signature mixes into counter increments; 0
        // is the default in both places.
        int32_t sessionTicket = 0;
    };
};

class Token_CreateTokenEvent : public ServiceEventHub<Token_CreateTokenEvent, Token_CreateTokenEventTypes::Type,
                                                      Token_CreateTokenEventTypes::Response>,
                               public Token_CreateTokenEventTypes {
public:
    static std::string HubName() { return "Token_CreateTokenEvent"; }
};

} // namespace Orbelin::Network::Events
