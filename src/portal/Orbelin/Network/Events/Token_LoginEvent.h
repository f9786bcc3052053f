/*
 * Declares the hub for a login's outcome. Its Response holds no user or session data, only the
 * verdict, its texts and the code, so listeners must get such data elsewhere.
 */
#pragma once
#include "Orbelin/Network/Events/ServiceEventHub.h"
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Orbelin::Network::Events {

struct Token_LoginEventTypes {
    enum class Type { Login = 0 };
    enum class Status { Ok = 0, Error = 1, NetworkError = 2, HttpError = 3 };
    struct Response {
        Status eventStatus = Status::Ok;
        std::string status;
        std::optional<std::string> error;
        int64_t code = 0;
    };
};

class Token_LoginEvent
    : public ServiceEventHub<Token_LoginEvent, Token_LoginEventTypes::Type, Token_LoginEventTypes::Response>,
      public Token_LoginEventTypes {
public:
    static std::string HubName() { return "Token_LoginEvent"; }
};

} // namespace Orbelin::Network::Events
