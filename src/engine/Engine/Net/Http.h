#pragma once
#include "Engine/Net/HttpResult.h"
#include "Engine/Net/HttpSettings.h"
#include <functional>
#include <string>

namespace Engine {

/// The engine's HTTP client: POSTs of JSON over HTTPS, transferred while Poll runs (once per frame,
/// on the main thread). A completion is delivered by the Poll that sees it, never inside Post, so a
/// caller can register for the answer after calling. Nothing here ever logs a body.
class Http {
public:
    using Callback = std::function<void(const HttpResult&)>;

    static HttpSettings& Settings();
    /// Starts a POST with "Content-Type: application/json". Redirects are not followed.
    static void Post(const std::string& url, const std::string& body, Callback callback);
    /// Moves every transfer on and delivers the completed ones, in the order they completed.
    static void Poll();
    static int InFlight();
    /// Drops every request in flight without calling back, and closes the kept connections.
    static void CancelAll();
};

} // namespace Engine
