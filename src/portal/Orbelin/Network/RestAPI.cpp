/*
 * Holds the portal client's state in static members and brings it up when the framework host asks.
 * A constant at namespace scope runs Install during static initialization, which hands Pimlo a
 * factory. When called, the factory copies the hosts and the signature constant, then builds a
 * temporary RestAPI, whose constructor checks the UUID, attaches the services and takes the server
 * from its argument or from the page's text. URL and Signature then read that state.
 */
#include "Orbelin/Network/RestAPI.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Net/Http.h"
#include "Orbelin/Core/Pimlo.h"
#include "Orbelin/Network/Data/ResponseData.h"
#include "Orbelin/Network/Services/AppConfig.h"
#include "Orbelin/Network/Services/AppState.h"
#include "Orbelin/Network/Services/Metric.h"
#include "Orbelin/Network/Services/Ranking.h"
#include "Orbelin/Network/Services/ServerStatus.h"
#include "Orbelin/Network/Services/Token.h"
#include "Orbelin/Tools/BoolText.h"
#include "Orbelin/Tools/Trace.h"
#include "Orbelin/Tools/Validator.h"

namespace Orbelin::Network {

using Tools::Trace;

RestAPI::RestAPI(const std::string& uuid, int switchTokenKey, TargetServer server) {
    Trace::Log("RestAPI Mobile and Editor init");
    // An invalid UUID ends the setup here, leaving Server and SwitchTokenKey as they were.
    if (!ServicesEnabled(uuid)) return;
    Server = server;
    SwitchTokenKey = switchTokenKey;
}

RestAPI::RestAPI(const std::string& uuid, int switchTokenKey, const std::string& config) {
    Trace::Log("RestAPI WebGL init");
    if (!ServicesEnabled(uuid)) return;
    SwitchTokenKey = switchTokenKey;
    // Server is not a parameter here; it comes from the page's text.
    ConfigWebGL(config);
    Trace::LogWarning("RestAPI ok");
}

// True means the UUID was valid and stored. It does not prove that services were attached, since
// AddServices returns early without a framework object.
bool RestAPI::ServicesEnabled(const std::string& uuid) {
    if (!Tools::Validator::IsUuid(uuid)) {
        Trace::LogWarning("UUID in Application Config is not valid!");
        return false;
    }
    UUID = uuid;
    AddServices();
    return true;
}

void RestAPI::AddServices() {
    auto* pimlo = Core::Pimlo::Instance();
    if (!pimlo) {
        Engine::Log::Warning("RestAPI: the Pimlo framework object is missing; no services are attached.");
        return;
    }
    Engine::GameObject& host = pimlo->gameObject();
    TokenService.Reset(host.AddComponent<Services::Token>());
    AppConfigService.Reset(host.AddComponent<Services::AppConfig>());
    ServerStatusService.Reset(host.AddComponent<Services::ServerStatus>());
    AppStateService.Reset(host.AddComponent<Services::AppState>());
    RankingService.Reset(host.AddComponent<Services::Ranking>());
    MetricService.Reset(host.AddComponent<Services::Metric>());
}

void RestAPI::ConfigWebGL(const std::string& config) {
    try {
        auto item = Data::ResponseData::Record(config);
        auto application = item.Child("application");
        auto player = item.Child("player");
        auto flashvars = item.Child("flashvars");
        std::optional<std::string> deployment = application ? application->Text("deploymentType") : std::nullopt;
        // Only the exact text "TEST" picks the test server; a missing section or any other text
        // means production.
        Server = deployment == "TEST" ? TargetServer::Test : TargetServer::Production;
        // Cleared first, so a missing or unreadable flag cannot keep an earlier login.
        UserLogged = false;
        if (player) {
            if (auto logged = player->Text("logged")) {
                if (auto parsed = Tools::BoolText::Parse(*logged))
                    UserLogged = *parsed;
                else
                    Engine::Log::Warning("RestAPI: the page's player.logged is not true or false; read as false.");
            }
        }
        Credentials = Data::Credentials{player ? player->Text("nick").value_or("") : "", ""};
        SessionTicket = flashvars ? flashvars->Int("sessionTicket") : 0;
        Token = flashvars ? flashvars->Text("token") : std::nullopt;
    } catch (const Data::ResponseData::FormatError& e) {
        Engine::Log::Warning(Engine::Format("RestAPI: the page's configuration cannot be read: {0}", e.what()));
    }
}

std::string RestAPI::URL() {
    // Always https: outside the web build there is no page whose scheme could apply.
    const std::string& host = Server == TargetServer::Test ? TestHost : ProductionHost;
    return "https://" + host + "/rest/{0}/amfJson";
}

// Works in unsigned arithmetic because signed overflow is undefined. With ticket 5, constant 3 and
// increment 2, 5 ^ 3 is 6 and the result is 8.
int32_t RestAPI::Signature(int32_t increment) {
    uint32_t mixed = (static_cast<uint32_t>(SessionTicket) ^ static_cast<uint32_t>(SignatureConstant)) +
                     static_cast<uint32_t>(increment);
    return static_cast<int32_t>(mixed);
}

void RestAPI::Reset() {
    UUID.clear();
    SwitchTokenKey = 0;
    Server = TargetServer::Production;
    Token.reset();
    UserLogged = false;
    Credentials.reset();
    SessionTicket = 0;
    ConfigJson.clear();
    SwitchUserToken.reset();
    TokenService.Reset();
    AppConfigService.Reset();
    ServerStatusService.Reset();
    AppStateService.Reset();
    RankingService.Reset();
    MetricService.Reset();
    // With the hosts cleared, URL() has no host name until the factory from Install runs again.
    ProductionHost.clear();
    TestHost.clear();
    SignatureConstant = 0;
}

namespace {
// "a" and "b" give "a.b"; an empty domain gives "a" with no trailing dot.
std::string Host(const std::string& sub, const std::string& domain) {
    return domain.empty() ? sub : sub + "." + domain;
}
} // namespace

void RestAPI::Install() {
    Core::Pimlo::SetRestClientFactory(
        [](Core::Pimlo&, const Core::ApplicationConfig& config, const std::string* webConfig) {
            // Set before the client is built, so URL() already has its host when the services are
            // attached.
            ProductionHost = Host(config.productionSubDomain, config.serviceDomain);
            TestHost = Host(config.testSubDomain, config.serviceDomain);
            SignatureConstant = config.metricSignatureConstant;
            if (!config.caFile.empty()) Engine::Http::Settings().caFile = config.caFile;
            // The object built below is dropped at once; its effect stays in the static members.
            if (webConfig)
                RestAPI(config.UUID, config.switchTokenKey, *webConfig);
            else
                RestAPI(config.UUID, config.switchTokenKey, static_cast<TargetServer>(config.serverMobileAndEditor));
            return true;
        });
}

} // namespace Orbelin::Network

namespace {
// The framework host creates the client through this when network services are enabled.
const bool g_installed = (Orbelin::Network::RestAPI::Install(), true);
} // namespace
