/*
 * Declares the hub for the outcome of ending a token, with the common result fields as its whole
 * Response.
 */
#pragma once
#include "Orbelin/Network/Events/ServiceEventHub.h"
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Orbelin::Network::Events {

struct Token_KillTokenEventTypes {
    enum class Type { KillToken = 0 };
    enum class Status { Ok = 0, Error = 1, NetworkError = 2, HttpError = 3 };
    struct Response {
        Status eventStatus = Status::Ok;
        std::string status;
        // Set by ServiceBase::Call on transport, HTTP and parse failures; StatusVerdict leaves it
        // untouched, even for "ERROR".
        std::optional<std::string> error;
        int64_t code = 0;
    };
};

class Token_KillTokenEvent : public ServiceEventHub<Token_KillTokenEvent, Token_KillTokenEventTypes::Type,
                                                    Token_KillTokenEventTypes::Response>,
                             public Token_KillTokenEventTypes {
public:
    static std::string HubName() { return "Token_KillTokenEvent"; }
};

} // namespace Orbelin::Network::Events
