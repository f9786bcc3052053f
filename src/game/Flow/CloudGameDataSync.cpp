/*
 * Stores progress through a portal session held in one file-wide pointer. Each request first
 * checks that a portal is set and its user logged in, and gives up otherwise. Saving reports only
 * whether the request was sent, while loading passes the answer on to the caller's callback.
 */
#include "Flow/CloudGameDataSync.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"

namespace {
// Not owned: whoever sets the portal must keep it alive while it is set here. Null reads as not
// logged in.
CloudGameDataSync::Portal* g_portal = nullptr;
bool Logged() { return g_portal && g_portal->UserLogged(); }
} // namespace

void CloudGameDataSync::SetPortal(Portal* portal) { g_portal = portal; }
CloudGameDataSync::Portal* CloudGameDataSync::GetPortal() { return g_portal; }

bool CloudGameDataSync::SaveSerializedProgress(const std::string& serializedProgress) {
    if (!Logged()) return false;
    // The answer is only logged, so an error the server reports later does not change the result
    // already returned.
    auto handler = [](const Response& r) {
        Engine::Log::Info(
            Engine::Format("AppState: SaveAppStateHandler eventStatus: {0}, status: {1}, code: {2}, error: {3}",
                           r.eventStatus, r.status, r.code, r.error));
    };
    // A request that cannot be sent counts as a refused save.
    return g_portal->SaveAppState(slotNumber, metaData, stateName, serializedProgress, handler);
}

void CloudGameDataSync::LoadSerializedProgress(std::function<void(const std::string&)> callback) {
    if (!Logged()) {
        if (callback) callback("");
        return;
    }
    // The callback is moved into shared storage because both the handler and the fallback below
    // may need it; the parameter must not be used after this.
    auto shared = std::make_shared<std::function<void(const std::string&)>>(std::move(callback));
    auto handler = [shared](const Response& r) {
        // The state is the player's record as the server sent it: its length is all the log needs.
        Engine::Log::Info(
            Engine::Format("AppState: LoadAppStateHandler eventStatus: {0}, code: {2}, error: {3}, state: {1} bytes",
                           r.eventStatus, r.state.size(), r.code, r.error) +
            "\n");
        std::string text;
        if (!r.state.empty()) {
            text = r.state;
        } else {
            Engine::Log::Info("response.state is empty!");
        }
        if (*shared) (*shared)(text);
    };
    // A request that was not sent never runs the handler, so answering here keeps it to exactly
    // one call.
    if (!g_portal->LoadAppState(slotNumber, stateName, handler)) {
        if (*shared) (*shared)("");
    }
}

void CloudGameDataSync::ClearSavedProgress() {
    if (!Logged()) return;
    Engine::Log::Info("AppState: RemoveAppState()");
    g_portal->RemoveAppState(slotNumber);
}
