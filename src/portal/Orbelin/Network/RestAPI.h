#pragma once
#include "Engine/Core/Handle.h"
#include "Orbelin/Network/Data/Credentials.h"
#include <optional>
#include <string>

namespace Orbelin::Network::Services {
class Token;
class AppConfig;
class ServerStatus;
class AppState;
class Ranking;
class Metric;
} // namespace Orbelin::Network::Services

namespace Orbelin::Network {

/// The portal client's root: its state lasts the whole run, and its constructors attach the six
/// service components to the framework object when the application's UUID is valid.
class RestAPI {
public:
    enum class NetworkServices : int { Disabled = 0, Enabled = 1 };
    enum class TargetServer : int { Production = 0, Test = 1 };

    /// Mobile, desktop and editor.
    RestAPI(const std::string& uuid, int switchTokenKey, TargetServer server);
    /// The web build: the page hands over the portal's configuration text.
    RestAPI(const std::string& uuid, int switchTokenKey, const std::string& config);

    static bool ServicesEnabled(const std::string& uuid);
    static void AddServices();
    static void ConfigWebGL(const std::string& config);
    /// The gateway address with a "{0}" slot for the service name.
    static std::string URL();
    /// The signature of a counter increment: the session ticket and the constant mixed, wrapping.
    static int32_t Signature(int32_t increment);

    static inline std::string UUID;
    static inline int SwitchTokenKey = 0;
    static inline TargetServer Server = TargetServer::Production;
    static inline std::optional<std::string> Token;
    static inline bool UserLogged = false;
    static inline std::optional<Data::Credentials> Credentials;
    static inline int32_t SessionTicket = 0;
    static inline std::string ConfigJson;
    static inline std::optional<std::string> SwitchUserToken;

    static inline Engine::Handle<Services::Token> TokenService;
    static inline Engine::Handle<Services::AppConfig> AppConfigService;
    static inline Engine::Handle<Services::ServerStatus> ServerStatusService;
    static inline Engine::Handle<Services::AppState> AppStateService;
    static inline Engine::Handle<Services::Ranking> RankingService;
    static inline Engine::Handle<Services::Metric> MetricService;

    // Configuration values, copied from the application's configuration when the client starts.
    static inline std::string ProductionHost;
    static inline std::string TestHost;
    static inline int32_t SignatureConstant = 0;

    /// Puts every value above back to its start (the run's state; for tests and a fresh start).
    static void Reset();
    /// Installs the client into the framework host: Pimlo creates it through this.
    static void Install();
};

} // namespace Orbelin::Network
