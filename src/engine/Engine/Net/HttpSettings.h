#pragma once
#include <cstddef>
#include <string>

namespace Engine {

/// How the HTTP layer talks to a server. Only HTTPS with a verified chain and host name is ever
/// used; caFile replaces the system's trust store (tests trust their own CA through it).
struct HttpSettings {
    std::string caFile;
    long connectTimeoutMs = 10000;
    long timeoutMs = 30000;
    std::size_t maxResponseBytes = 4u * 1024u * 1024u;
};

} // namespace Engine
