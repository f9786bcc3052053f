/*
 * Handles the portal's session tokens, the login, and the switch-user tokens that let a player
 * return without typing a password. Answers do more than fill their events: they also update the
 * shared RestAPI fields Token, SessionTicket, UserLogged, Credentials and SwitchUserToken, which
 * later requests take their arguments from. CreateToken therefore comes first in a session,
 * followed by Login or by ApplySwitchUserToken. The first four operations judge the answer by its
 * own fields, the switch-user ones by StatusVerdict.
 */
#include "Orbelin/Network/Services/Token.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Orbelin/Network/Events/Token_ApplySwitchUserTokenEvent.h"
#include "Orbelin/Network/Events/Token_CreateSwitchUserTokenEvent.h"
#include "Orbelin/Network/Events/Token_CreateTokenEvent.h"
#include "Orbelin/Network/Events/Token_GetStatusEvent.h"
#include "Orbelin/Network/Events/Token_KillTokenEvent.h"
#include "Orbelin/Network/Events/Token_LoginEvent.h"
#include "Orbelin/Network/Events/Token_UpdateSwitchUserTokensEvent.h"
#include "Orbelin/Network/RestAPI.h"
#include "Orbelin/Tools/Trace.h"

KELO_REGISTER_TYPE_AS(Orbelin::Network::Services::Token, "Token");

namespace Orbelin::Network::Services {

using Data::RequestData;
using Data::ResponseData;
using namespace Orbelin::Network::Events;

void Token::CreateToken(const std::string& uuid) {
    if (!NetworkServicesEnabled()) return;
    Tools::Trace::Log(Engine::Format("Token CreateToken UUID: {0}", uuid));
    RequestData d;
    d.Add("appUuid", uuid).Add("posterEnabled", false).Add("closeButtonEnabled", false).Add("controllerEnabled", false);
    Call<Token_CreateTokenEvent>(
        "createToken", d, "Network error", [](const ResponseData& item, Token_CreateTokenEvent::Response& res) {
            auto flashvars = item.Child("flashvars");
            // Success is judged by the presence of this token alone, since StatusVerdict is not
            // used here. An answer without "flashvars" and one whose "flashvars" has no token end
            // the same way, as an unknown application.
            std::optional<std::string> token = flashvars ? flashvars->Text("token") : std::nullopt;
            int32_t ticket = flashvars ? flashvars->Int("sessionTicket") : 0;
            if (!token) {
                // The shared token is dropped so that later calls do not go on with one from an
                // earlier application; the session ticket keeps its old value.
                RestAPI::Token.reset();
                res.eventStatus = Token_CreateTokenEvent::Status::Error;
                res.status = "Application with given UUID not found!";
                return;
            }
            // Both shared fields are set together because the ticket belongs to this token. They
            // are written only after both values have been read.
            RestAPI::Token = token;
            RestAPI::SessionTicket = ticket;
            res.eventStatus = Token_CreateTokenEvent::Status::Ok;
            res.status = "";
            res.token = token;
            res.sessionTicket = ticket;
        });
}

void Token::GetStatus(const std::optional<std::string>& token) {
    if (!NetworkServicesEnabled()) return;
    RequestData d;
    d.Add("token", token);
    Call<Token_GetStatusEvent>(
        "getStatus", d, "Network error", [](const ResponseData& item, Token_GetStatusEvent::Response& res) {
            // A missing "tokenStatus" becomes "", and as only "dead" counts as an error, that
            // answer gives Ok, as does any other word.
            res.status = item.Text("tokenStatus").value_or("");
            bool dead = res.status == "dead";
            if (dead) RestAPI::Token.reset();
            res.eventStatus = dead ? Token_GetStatusEvent::Status::Error : Token_GetStatusEvent::Status::Ok;
        });
}

void Token::KillToken(const std::optional<std::string>& token) {
    if (!NetworkServicesEnabled()) return;
    RequestData d;
    d.Add("token", token);
    Call<Token_KillTokenEvent>(
        "killToken", d, "Netrown error", [](const ResponseData& item, Token_KillTokenEvent::Response& res) {
            // The same scheme as in GetStatus, with "noaction" as the one word that gives Error.
            // The event's status keeps the portal's word, so a listener can tell the outcomes
            // apart.
            res.status = item.Text("tokenStatus").value_or("");
            bool noaction = res.status == "noaction";
            if (noaction) RestAPI::Token.reset();
            res.eventStatus = noaction ? Token_KillTokenEvent::Status::Error : Token_KillTokenEvent::Status::Ok;
        });
}

void Token::Login(const Data::Credentials& credentials, const std::optional<std::string>& token, bool loginOnWeb) {
    if (!NetworkServicesEnabled()) return;
    RequestData d;
    d.Add("token", token)
        .Add("login", credentials.user)
        .Add("password", credentials.password)
        .Add("loginOnWeb", loginOnWeb);
    // The handler captures its own copy of the credentials because the answer comes after Login
    // has returned, when the caller may have changed or cleared its own.
    Call<Token_LoginEvent>("login", d, "Network error",
                           [credentials](const ResponseData& item, Token_LoginEvent::Response& res) {
                               res.status = item.Text("status").value_or("");
                               // These two exact spellings are the refusals. The comparison is
                               // case-sensitive, and any other text, a missing status included,
                               // goes on as a successful login.
                               if (res.status == "fail" || res.status == "ERROR") {
                                   res.eventStatus = Token_LoginEvent::Status::Error;
                                   return;
                               }
                               // UserLogged and Credentials change only after an accepted login,
                               // so a refused attempt leaves those of an earlier one in place.
                               RestAPI::UserLogged = true;
                               RestAPI::Credentials = credentials;
                               res.eventStatus = Token_LoginEvent::Status::Ok;
                           });
}

void Token::CreateSwitchUserToken(int secret, const std::optional<std::string>& token) {
    if (!NetworkServicesEnabled()) return;
    RequestData d;
    d.Add("token", token).Add("secret", secret);
    Call<Token_CreateSwitchUserTokenEvent>(
        "createSwitchUserToken", d, "Network error",
        [](const ResponseData& item, Token_CreateSwitchUserTokenEvent::Response& res) {
            // A missing record yields an empty login, user id 0 and no token instead of an error.
            // All of it is read before the verdict, so the shared token is not touched until the
            // reading is done.
            auto record = item.Child("switchUserToken");
            std::optional<std::string> login = record ? record->Text("login") : std::nullopt;
            int32_t userId = record ? record->Int("userId") : 0;
            std::optional<std::string> switchToken = record ? record->Text("token") : std::nullopt;
            if (!StatusVerdict(item, res)) {
                // A refusal drops the previous switch token too, so a stale one cannot be stored
                // or applied later. The second callback given to Call does the same reset.
                RestAPI::SwitchUserToken.reset();
                return;
            }
            // With a good verdict but no record this is empty, so code that wants to store the
            // token must test it and not rely on the Ok alone.
            RestAPI::SwitchUserToken = switchToken;
            res.login = login;
            res.userId = userId;
            res.switchUserToken = switchToken;
        },
        [] { RestAPI::SwitchUserToken.reset(); });
}

void Token::ApplySwitchUserToken(int clientIdHash, const std::optional<std::string>& switchUserToken,
                                 const std::optional<std::string>& token) {
    if (!NetworkServicesEnabled()) return;
    RequestData d;
    d.Add("token", token).Add("switchUserToken", switchUserToken).Add("clientIdHash", clientIdHash);
    // Only the verdict is passed on. RestAPI::SwitchUserToken stays as it is, so the caller can
    // still store the token it has just applied.
    Call<Token_ApplySwitchUserTokenEvent>(
        "applySwitchUserToken", d, "Network error",
        [](const ResponseData& item, Token_ApplySwitchUserTokenEvent::Response& res) { StatusVerdict(item, res); });
}

void Token::UpdateSwitchUserToken(int clientIdHash, const std::vector<std::string>& switchUserTokens,
                                  const std::optional<std::string>& token) {
    if (!NetworkServicesEnabled()) return;
    RequestData d;
    d.Add("token", token).Add("clientIdHash", clientIdHash).Add("switchUserTokens", std::optional(switchUserTokens));
    Call<Token_UpdateSwitchUserTokensEvent>(
        "updateSwitchUserTokens", d, "Network error",
        [](const ResponseData& item, Token_UpdateSwitchUserTokensEvent::Response& res) {
            // A good verdict without the list leaves switchUserTokensValid untouched; the caller
            // has to check its size before indexing it.
            auto states = item.TextList("switchUserTokens");
            if (StatusVerdict(item, res) && states) res.switchUserTokensValid = TranslateTokensState(*states);
        });
}

// Keeps length and order, so each flag stays at the index of its state. The match is exact: {"ok",
// "dead", "OK"} gives {true, false, false}, and an empty list gives an empty one.
std::vector<bool> Token::TranslateTokensState(const std::vector<std::string>& states) {
    std::vector<bool> out;
    out.reserve(states.size());
    for (const auto& s : states) out.push_back(s == "ok");
    return out;
}

} // namespace Orbelin::Network::Services
