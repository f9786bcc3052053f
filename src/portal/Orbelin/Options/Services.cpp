/*
 * Signs the player in to the portal through chains of requests in which the answer to one step
 * starts the next. With a remembered switch token the automatic chain creates a session token,
 * checks the switch token, applies it and loads the configuration. The typed chain creates a
 * session token if needed, logs in, obtains a new switch token to remember and loads the
 * configuration. Steps pass their results through RestAPI, and the outcome reaches the owner
 * through the listener's ready and userSigned callbacks.
 */
#include "Orbelin/Options/Services.h"
#include "Engine/Core/Log.h"
#include "Engine/Platform/PreferenceStore.h"
#include "Orbelin/Data/SecureStore.h"
#include "Orbelin/Network/Events/AppConfig_GetAppConfigEvent.h"
#include "Orbelin/Network/Events/Token_ApplySwitchUserTokenEvent.h"
#include "Orbelin/Network/Events/Token_CreateSwitchUserTokenEvent.h"
#include "Orbelin/Network/Events/Token_CreateTokenEvent.h"
#include "Orbelin/Network/Events/Token_LoginEvent.h"
#include "Orbelin/Network/Events/Token_UpdateSwitchUserTokensEvent.h"
#include "Orbelin/Network/RestAPI.h"
#include "Orbelin/Network/ServiceBase.h"
#include "Orbelin/Network/Services/AppConfig.h"
#include "Orbelin/Network/Services/Token.h"
#include "Orbelin/Tools/Trace.h"

namespace Orbelin::Options {

using Network::RestAPI;
using namespace Orbelin::Network::Events;

namespace {

// A remembered switch token left in the preference file by earlier versions moves to the secure
// store when the store first opens.
const bool g_migrated =
    (Engine::PreferenceStore::MoveToSecureStorageOnOpen(Services::keyUserSwitchToken, Services::keyUserSwitchToken),
     true);

// The service methods return silently when network services are off, so a handler registered then
// would wait for an answer that never comes. Each step checks this first and reports a failure
// itself.
bool CanSendToken() { return Network::ServiceBase::NetworkServicesEnabled() && RestAPI::TokenService; }
bool CanSendConfig() { return Network::ServiceBase::NetworkServicesEnabled() && RestAPI::AppConfigService; }

/// Registers a handler that removes itself when called, and drops the call if the flow is gone.
template <class Hub>
void Once(const std::shared_ptr<bool>& alive, const char* key, std::function<void(const typename Hub::Response&)> fn) {
    // Value 0 is the one event type these flows listen to. The address of the alive flag serves as
    // owner, so the handlers of one Services object are kept apart from those of another.
    auto type = static_cast<typename Hub::Type>(0);
    const void* owner = alive.get();
    // The handlers capture a raw this, so they may run only while Services exists. A weak pointer
    // does not prolong the flag's life: once Services has released it, lock() yields nothing and
    // the late answer is dropped.
    std::weak_ptr<bool> weak = alive;
    Hub::AddEventListener(type, owner, key, [weak, owner, type, key = std::string(key), fn](const auto& r) {
        Hub::RemoveEventListener(type, owner, key);
        if (weak.lock()) fn(r);
    });
}

/// The portal's own verdict, as opposed to a transport, HTTP or unreadable-answer failure.
template <class Res> bool Verdict(const Res& r) {
    // Status 0 counts, and so does 1 unless its text is "Invalid response"; 2 and above do not.
    // AutoApply relies on this to forget a token only when the portal itself refused it.
    return static_cast<int>(r.eventStatus) == 0 ||
           (static_cast<int>(r.eventStatus) == 1 && r.status != "Invalid response");
}

void StoreSwitchUserToken() {
    // An accepted answer may come without a switch token; the stored one is then left as it is.
    if (RestAPI::SwitchUserToken) Data::SecureStore::Set(Services::keyUserSwitchToken, *RestAPI::SwitchUserToken);
}

} // namespace

Services::Services(Listener listener, bool web) : listener_(std::move(listener)) {
    (void)g_migrated;
    // Web mode never looks for a remembered token: it is ready at once and waits for SignInUser.
    if (web) {
        scenario_ = Scenario::Web;
        if (listener_.ready) listener_.ready();
        return;
    }
    scenario_ = Scenario::MobileAuto;
    if (auto stored = StoredSwitchUserToken()) {
        RestAPI::SwitchUserToken = stored;
        autoRunning_ = true;
        AutoCreateToken();
    } else {
        scenario_ = Scenario::MobileForm;
        if (listener_.ready) listener_.ready();
    }
}

Services::~Services() { *alive_ = false; }

std::optional<std::string> Services::StoredSwitchUserToken() {
    auto v = Data::SecureStore::Get(keyUserSwitchToken);
    // An empty stored text counts as no token, so the constructor goes to the form instead of
    // starting an automatic login.
    if (v && v->empty()) return std::nullopt;
    return v;
}

void Services::DeleteLocalSwitchUserToken() {
    // Both places are cleared, since a copy left in the preferences could be moved into the secure
    // store again. RestAPI::SwitchUserToken in memory is not touched.
    Data::SecureStore::Delete(keyUserSwitchToken);
    if (Engine::PreferenceStore::HasKey(keyUserSwitchToken)) {
        Engine::PreferenceStore::DeleteKey(keyUserSwitchToken);
        Engine::PreferenceStore::Save();
    }
}

void Services::Signed(bool state) {
    if (listener_.userSigned) listener_.userSigned(state);
}

// After a success the scenario stays MobileAuto, so SignInUser keeps refusing until LogOut
// switches to MobileForm.
void Services::AutoEnded(bool success) {
    autoRunning_ = false;
    // A failed automatic login leaves the form to the player.
    if (!success) scenario_ = Scenario::MobileForm;
}

// --- Automatic login with the remembered switch-user token ---

void Services::AutoCreateToken() {
    // Failures in this first step end with ready, which leaves the player at the form; from the
    // next step on they end with userSigned(false). The remembered token is kept in both cases. A
    // success calls userSigned(true) and not ready.
    if (!CanSendToken()) {
        AutoEnded(false);
        if (listener_.ready) listener_.ready();
        return;
    }
    // The handler is registered before the request is sent, so the answer cannot arrive without a
    // listener. The other steps keep the same order.
    Once<Token_CreateTokenEvent>(alive_, "autoCreateToken", [this](const Token_CreateTokenEvent::Response& r) {
        Tools::Trace::Log(Engine::Format("Services CreateToken eventStatus: {0}", static_cast<int>(r.eventStatus)));
        if (r.eventStatus != Token_CreateTokenEvent::Status::Ok) {
            AutoEnded(false);
            if (listener_.ready) listener_.ready();
            return;
        }
        AutoUpdate();
    });
    RestAPI::TokenService->CreateToken(RestAPI::UUID);
}

void Services::AutoUpdate() {
    if (!CanSendToken()) {
        AutoEnded(false);
        Signed(false);
        return;
    }
    Once<Token_UpdateSwitchUserTokensEvent>(
        alive_, "autoUpdate", [this](const Token_UpdateSwitchUserTokensEvent::Response& r) {
            bool ok = r.eventStatus == Token_UpdateSwitchUserTokensEvent::Status::Ok;
            // One token was sent, so index 0 is its flag. An empty list counts as a refusal too,
            // and with an Ok status that deletes the remembered token.
            if (ok && !r.switchUserTokensValid.empty() && r.switchUserTokensValid[0]) {
                AutoApply();
                return;
            }
            // Only the portal's own word that the token is no good forgets it; an outage does not.
            if (ok) DeleteLocalSwitchUserToken();
            AutoEnded(false);
            Signed(false);
        });
    // CreateSwitchUserToken, this call and ApplySwitchUserToken all receive the same
    // SwitchTokenKey; keep the three alike.
    RestAPI::TokenService->UpdateSwitchUserToken(RestAPI::SwitchTokenKey, {RestAPI::SwitchUserToken.value_or("")},
                                                 RestAPI::Token);
}

void Services::AutoApply() {
    if (!CanSendToken()) {
        AutoEnded(false);
        Signed(false);
        return;
    }
    Once<Token_ApplySwitchUserTokenEvent>(alive_, "autoApply",
                                          [this](const Token_ApplySwitchUserTokenEvent::Response& r) {
                                              if (r.eventStatus != Token_ApplySwitchUserTokenEvent::Status::Ok) {
                                                  if (Verdict(r)) DeleteLocalSwitchUserToken();
                                                  AutoEnded(false);
                                                  Signed(false);
                                                  return;
                                              }
                                              // Writes the accepted token back before the
                                              // configuration is requested, so a failure there
                                              // does not cost the player the remembered login.
                                              StoreSwitchUserToken();
                                              AutoConfig();
                                          });
    RestAPI::TokenService->ApplySwitchUserToken(RestAPI::SwitchTokenKey, RestAPI::SwitchUserToken, RestAPI::Token);
}

void Services::AutoConfig() {
    if (!CanSendConfig()) {
        AutoEnded(false);
        Signed(false);
        return;
    }
    Once<AppConfig_GetAppConfigEvent>(alive_, "autoConfig", [this](const AppConfig_GetAppConfigEvent::Response& r) {
        bool ok = r.eventStatus == AppConfig_GetAppConfigEvent::Status::Ok;
        // The automatic login counts as done only with the configuration loaded. AutoEnded runs
        // before Signed so that the listener already finds the form scenario after a failure.
        AutoEnded(ok);
        Signed(ok);
    });
    RestAPI::AppConfigService->GetAppConfig(RestAPI::Token);
}

// --- Typed login ---

bool Services::SignInUser(const Network::Data::Credentials& credentials) {
    if (scenario_ == Scenario::MobileAuto) return false; // still running: the form stays as it is
    credentials_ = credentials;
    if (scenario_ == Scenario::Web) {
        FormLogin();
        return true;
    }
    // The entry point depends on what is already there: no token starts at FormCreateToken, a
    // token without a login at FormLogin, and a token with a login goes straight to
    // FormSwitchToken.
    if (!RestAPI::Token || RestAPI::Token->empty())
        FormCreateToken();
    else if (!RestAPI::UserLogged) // a token a failed automatic login left still needs the login
        FormLogin();
    else
        FormSwitchToken();
    return true;
}

void Services::FormCreateToken() {
    if (!CanSendToken()) return Signed(false);
    Once<Token_CreateTokenEvent>(alive_, "formCreateToken", [this](const Token_CreateTokenEvent::Response& r) {
        if (r.eventStatus != Token_CreateTokenEvent::Status::Ok) return Signed(false);
        FormLogin();
    });
    RestAPI::TokenService->CreateToken(RestAPI::UUID);
}

void Services::FormLogin() {
    if (!CanSendToken()) return Signed(false);
    Once<Token_LoginEvent>(alive_, "formLogin", [this](const Token_LoginEvent::Response& r) {
        if (r.eventStatus != Token_LoginEvent::Status::Ok) {
            // Dropping the token makes the next attempt on the form start again with
            // FormCreateToken.
            RestAPI::Token.reset();
            return Signed(false);
        }
        if (scenario_ == Scenario::Web) return Signed(true);
        FormSwitchToken();
    });
    RestAPI::TokenService->Login(credentials_, RestAPI::Token, true);
    // Login's answer handler holds its own copy of the credentials, so clearing the password here
    // does not affect what it stores on success.
    credentials_.password.clear(); // nothing reads it after the request is written
}

void Services::FormSwitchToken() {
    if (!CanSendToken()) return Signed(false);
    Once<Token_CreateSwitchUserTokenEvent>(alive_, "formSwitchToken",
                                           [this](const Token_CreateSwitchUserTokenEvent::Response& r) {
                                               if (r.eventStatus != Token_CreateSwitchUserTokenEvent::Status::Ok) {
                                                   // The old remembered token is forgotten as well. The
                                                   // session token and UserLogged remain, so the next
                                                   // SignInUser repeats only this step and not the
                                                   // login.
                                                   DeleteLocalSwitchUserToken();
                                                   return Signed(false);
                                               }
                                               StoreSwitchUserToken();
                                               FormConfig();
                                           });
    RestAPI::TokenService->CreateSwitchUserToken(RestAPI::SwitchTokenKey, RestAPI::Token);
}

void Services::FormConfig() {
    // The player is already logged in by now, so the configuration is optional here: being unable
    // to ask, or any answer to the request, still reports true. AutoConfig is stricter.
    if (!CanSendConfig()) return Signed(true);
    Once<AppConfig_GetAppConfigEvent>(alive_, "formConfig",
                                      [this](const AppConfig_GetAppConfigEvent::Response&) { Signed(true); });
    RestAPI::AppConfigService->GetAppConfig(RestAPI::Token);
}

void Services::LogOut() {
    // Clears the login both in memory and in storage; with the stored token gone, the next start
    // shows the form instead of logging in automatically.
    RestAPI::UserLogged = false;
    RestAPI::Credentials.reset();
    RestAPI::Token.reset();
    RestAPI::SwitchUserToken.reset();
    DeleteLocalSwitchUserToken();
    // Leaves MobileAuto, the scenario in which SignInUser refuses, so that the player can sign in
    // again by typing.
    if (scenario_ == Scenario::MobileAuto) AutoEnded(false);
}

} // namespace Orbelin::Options
