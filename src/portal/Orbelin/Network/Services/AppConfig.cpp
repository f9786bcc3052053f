/*
 * Requests the application's configuration from the portal and spreads the answer over two places,
 * the event's response and the shared RestAPI state. The handler gathers the values in a copy of
 * the response and commits them in its last lines, so a FormatError thrown halfway leaves the
 * session ticket, the config text and the credentials as they were. With network services off,
 * GetAppConfig returns before Call, so a caller must not wait for an answer then.
 */
#include "Orbelin/Network/Services/AppConfig.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Orbelin/Network/Events/AppConfig_GetAppConfigEvent.h"
#include "Orbelin/Network/RestAPI.h"
#include "Orbelin/Tools/BoolText.h"

KELO_REGISTER_TYPE_AS(Orbelin::Network::Services::AppConfig, "AppConfig");

namespace Orbelin::Network::Services {

using Data::ResponseData;
using Events::AppConfig_GetAppConfigEvent;

void AppConfig::GetAppConfig(const std::optional<std::string>& token) {
    if (!NetworkServicesEnabled()) return;
    Data::RequestData d;
    d.Add("token", token);
    Call<AppConfig_GetAppConfigEvent>(
        "getAppConfig", d, "Network error", [](const ResponseData& item, AppConfig_GetAppConfigEvent::Response& res) {
            if (!StatusVerdict(item, res)) return;
            // Everything is read before anything changes: an unreadable answer changes nothing.
            auto container = item.Child("integrativeContainer");
            auto flashvars = item.Child("flashvars");
            auto unity = item.Child("unity");
            auto application = item.Child("application");
            auto player = item.Child("player");
            if (!flashvars) throw ResponseData::FormatError("'flashvars' is missing");
            // The copy starts from res as StatusVerdict left it, so a field not assigned below,
            // such as the application's when that record is absent, keeps its value from there.
            AppConfig_GetAppConfigEvent::Response ok = res;
            ok.config = CurrentBody();
            ok.urnServiceUrl = container ? container->Text("urnServiceUrl") : std::nullopt;
            ok.appUrnPath = unity ? unity->Text("appUrnPath") : std::nullopt;
            ok.token = flashvars->Text("token");
            ok.sessionTicket = flashvars->Int("sessionTicket");
            if (application) {
                ok.applicationName = application->Text("name");
                ok.applicationVersion = application->Text("version");
                ok.deploymentType = application->Text("deploymentType");
                ok.saveStateEnabled = application->Bool("saveStateEnabled");
                ok.saveScoreEnabled = application->Bool("saveScoreEnabled");
                ok.saveStateMaxSlots = application->Int("saveStateMaxSlots");
            }
            std::optional<std::string> nick;
            if (player) {
                nick = player->Text("nick");
                ok.playerName = nick.value_or("");
                ok.playerGender = player->Text("gender").value_or("");
                // A missing "logged" keeps the earlier value, while a text BoolText cannot parse
                // rejects the whole answer.
                if (auto logged = player->Text("logged")) {
                    auto parsed = Tools::BoolText::Parse(*logged);
                    if (!parsed) throw ResponseData::FormatError("'player.logged' is not true or false");
                    ok.playerLogged = *parsed;
                }
                ok.playerId = player->Int("id");
            }
            RestAPI::SessionTicket = ok.sessionTicket;
            RestAPI::ConfigJson = ok.config;
            // An optional without a value differs from one holding "", so a missing nick also
            // passes and stores an empty name. The nick "ann" stores {"ann", ""}; a nick that is
            // present but empty leaves the credentials alone.
            if (nick != std::optional<std::string>("")) RestAPI::Credentials = Data::Credentials{nick.value_or(""), ""};
            res = ok;
        });
}

} // namespace Orbelin::Network::Services
