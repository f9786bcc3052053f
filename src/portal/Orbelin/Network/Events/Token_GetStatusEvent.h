/*
 * Declares the hub for a token status check. The answer is told by the common fields alone.
 */
#pragma once
#include "Orbelin/Network/Events/ServiceEventHub.h"
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Orbelin::Network::Events {

struct Token_GetStatusEventTypes {
    enum class Type { GetStatus = 0 };
    // Keeps two failures apart: 2 when no HTTP answer arrived, 3 when one arrived with a code of
    // 400 or more.
    enum class Status { Ok = 0, Error = 1, NetworkError = 2, HttpError = 3 };
    struct Response {
        Status eventStatus = Status::Ok;
        std::string status;
        std::optional<std::string> error;
        int64_t code = 0;
    };
};

class Token_GetStatusEvent : public ServiceEventHub<Token_GetStatusEvent, Token_GetStatusEventTypes::Type,
                                                    Token_GetStatusEventTypes::Response>,
                             public Token_GetStatusEventTypes {
public:
    static std::string HubName() { return "Token_GetStatusEvent"; }
};

} // namespace Orbelin::Network::Events
