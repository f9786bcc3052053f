#pragma once
#include "Orbelin/Network/Data/Credentials.h"
#include "Orbelin/Network/ServiceBase.h"
#include <optional>
#include <string>
#include <vector>

namespace Orbelin::Network::Services {

/// The portal's "Token" service. Each operation returns at once and answers through its hub.
class Token : public ServiceBase {
public:
    std::string Service() const override { return "Token"; }
    void CreateToken(const std::string& uuid);
    void GetStatus(const std::optional<std::string>& token);
    void KillToken(const std::optional<std::string>& token);
    void Login(const Data::Credentials& credentials, const std::optional<std::string>& token, bool loginOnWeb);
    void CreateSwitchUserToken(int secret, const std::optional<std::string>& token);
    void ApplySwitchUserToken(int clientIdHash, const std::optional<std::string>& switchUserToken,
                              const std::optional<std::string>& token);
    void UpdateSwitchUserToken(int clientIdHash, const std::vector<std::string>& switchUserTokens,
                               const std::optional<std::string>& token);
    /// True exactly for the entries that are "ok".
    static std::vector<bool> TranslateTokensState(const std::vector<std::string>& states);
};

} // namespace Orbelin::Network::Services
