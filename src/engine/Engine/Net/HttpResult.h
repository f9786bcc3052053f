#pragma once
#include <string>

namespace Engine {

/// The outcome of one request. A transport failure (refused, name, TLS, time-out, reset, an answer
/// over the size cap) has transportOk false, code 0 and no body; otherwise code is the HTTP status.
struct HttpResult {
    bool transportOk = false;
    long code = 0;
    std::string body;
    std::string error;
};

} // namespace Engine
