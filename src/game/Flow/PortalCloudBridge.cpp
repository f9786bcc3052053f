/*
 * Static initialisers install the bridge as the cloud strategy's portal and register the factory
 * that picks where progress is kept. A save or load adds a listener under a fresh key and then
 * sends its request; when the response event arrives, the listener removes itself, converts the
 * response and calls the handler. The slotRead_ flag ties the operations together: a load answered
 * by the portal or a reset sets it, and saves are refused before that.
 */
#include "Flow/PortalCloudBridge.h"
#include "Engine/Core/Log.h"
#include "Flow/PlayerPrefsGameDataSync.h"
#include "Orbelin/Core/Pimlo.h"
#include "Orbelin/Network/Events/AppState_LoadAppStateEvent.h"
#include "Orbelin/Network/Events/AppState_SaveAppStateEvent.h"
#include "Orbelin/Network/RestAPI.h"
#include "Orbelin/Network/Services/AppState.h"
#include <string>

using Orbelin::Network::RestAPI;
using Orbelin::Network::ServiceBase;
using Orbelin::Network::Events::AppState_LoadAppStateEvent;
using Orbelin::Network::Events::AppState_SaveAppStateEvent;

namespace {

bool CanSend() { return ServiceBase::NetworkServicesEnabled() && RestAPI::AppStateService; }

// The save and load responses are different types with the same field names, so one template
// serves both. A missing error becomes an empty string. The state is left out here because only a
// load reads it; LoadAppState fills it in afterwards.
template <class Res> CloudGameDataSync::Response Convert(const Res& r) {
    CloudGameDataSync::Response out;
    out.eventStatus = static_cast<int>(r.eventStatus);
    out.status = r.status;
    out.code = r.code;
    out.error = r.error.value_or("");
    return out;
}

// The comma expression runs the setter during static initialisation and gives the constant its
// value, true.
const bool g_installed = (CloudGameDataSync::SetPortal(&PortalCloudBridge::Instance()), true);

// The configuration chooses where progress is kept; the preference store unless it says otherwise.
const bool g_chosen = (GameDataSync::SetImplementationFactory([]() -> std::unique_ptr<GameDataSync> {
                           // The configuration is looked up when the factory runs, not when it is
                           // registered. Without a configuration the preference store is used.
                           auto* config = Orbelin::Core::Pimlo::Config();
                           if (config && config->progressInCloud) return std::make_unique<CloudGameDataSync>();
                           return std::make_unique<PlayerPrefsGameDataSync>();
                       }),
                       true);

} // namespace

PortalCloudBridge& PortalCloudBridge::Instance() {
    static PortalCloudBridge bridge;
    return bridge;
}

bool PortalCloudBridge::UserLogged() const { return RestAPI::UserLogged; }

// A false result means that nothing was sent and that the handler will not be called.
bool PortalCloudBridge::SaveAppState(int slot, const std::string& metaData, const std::string& name,
                                     const std::string& state,
                                     std::function<void(const CloudGameDataSync::Response&)> handler) {
    if (!CanSend()) return false;
    if (!slotRead_) {
        Engine::Log::Warning("Cloud progress: the portal's slot has not been read yet; nothing is saved over it.");
        return false;
    }
    // Saves and loads share one counter, so a key does not return while requests are pending: a
    // load followed by a save gives "load0" and "save1".
    std::string key = "save" + std::to_string(next_++);
    // The listener is added before the request goes out, so even an answer raised during the call
    // finds it.
    AppState_SaveAppStateEvent::AddEventListener(AppState_SaveAppStateEvent::Type::SaveAppState, this, key,
                                                 [this, key, handler](const AppState_SaveAppStateEvent::Response& r) {
                                                     AppState_SaveAppStateEvent::RemoveEventListener(
                                                         AppState_SaveAppStateEvent::Type::SaveAppState, this, key);
                                                     if (handler) handler(Convert(r));
                                                 });
    RestAPI::AppStateService->SaveAppState(slot, metaData, Orbelin::Network::Services::AppState::StateData{name, state},
                                           RestAPI::Token);
    return true;
}

// A load does not depend on slotRead_, since its answer is what first permits saving.
bool PortalCloudBridge::LoadAppState(int slot, const std::string& name,
                                     std::function<void(const CloudGameDataSync::Response&)> handler) {
    if (!CanSend()) return false;
    std::string key = "load" + std::to_string(next_++);
    AppState_LoadAppStateEvent::AddEventListener(
        AppState_LoadAppStateEvent::Type::LoadAppState, this, key,
        [this, key, handler](const AppState_LoadAppStateEvent::Response& r) {
            AppState_LoadAppStateEvent::RemoveEventListener(AppState_LoadAppStateEvent::Type::LoadAppState, this, key);
            using S = AppState_LoadAppStateEvent::Status;
            // The portal's own "nothing stored" counts as read; a transport, HTTP or unreadable
            // failure does not.
            if (r.eventStatus == S::Ok || (r.eventStatus == S::Error && r.status == "ERROR")) slotRead_ = true;
            CloudGameDataSync::Response out = Convert(r);
            out.state = r.state.value_or("");
            if (handler) handler(out);
        });
    RestAPI::AppStateService->LoadAppState(slot, name, RestAPI::Token);
    return true;
}

// No listener is added, so true says only that the request was handed to the service, not that the
// portal has carried it out.
bool PortalCloudBridge::RemoveAppState(int slot) {
    if (!CanSend()) return false;
    slotRead_ = true; // the player reset the progress: the slot may be written again
    RestAPI::AppStateService->RemoveAppState(slot, RestAPI::Token);
    return true;
}
