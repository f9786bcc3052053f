#pragma once
#include "Engine/Assets/DataAsset.h"
#include <string>

namespace Orbelin::Core {

/// The portal client's configuration. The UUID and the switch-token key are credentials of the
/// application: they live only in this asset and are never logged.
class ApplicationConfig : public Engine::DataAsset {
public:
    enum class NetworkServices : int { Disabled = 0, Enabled = 1 };
    enum class TargetServer : int { Production = 0, Test = 1 };
    enum class JinglePlayback : int { Enabled = 0, Disabled = 1 };

    void Reflect(Engine::Archive& ar) override {
        ar("verbose", verbose);
        ar("networkServises", networkServises);
        ar("serverMobileAndEditor", serverMobileAndEditor);
        ar("UUID", UUID);
        ar("switchTokenKey", switchTokenKey);
        ar("playback", playback);
        ar("playInEditor", playInEditor);
        ar("productionSubDomain", productionSubDomain);
        ar("testSubDomain", testSubDomain);
        ar("serviceDomain", serviceDomain);
        ar("metricSignatureConstant", metricSignatureConstant);
        ar("caFile", caFile);
        ar("progressInCloud", progressInCloud);
    }

    bool verbose = false;
    NetworkServices networkServises = NetworkServices::Disabled;
    TargetServer serverMobileAndEditor = TargetServer::Production;
    std::string UUID;
    int switchTokenKey = 0;
    JinglePlayback playback = JinglePlayback::Enabled;
    bool playInEditor = false;
    // Where the portal is: each host is its sub-domain, ".", and the service domain (a sub-domain
    // may carry ":port"; with no service domain it is the whole host). Never logged.
    std::string productionSubDomain;
    std::string testSubDomain;
    std::string serviceDomain;
    /// The metric counters' shared signature constant: a credential, never logged.
    int metricSignatureConstant = 0;
    /// A CA file to trust instead of the system's (a test portal); empty for the system's store.
    std::string caFile;
    /// Keep the game's progress in the portal's saved-state slot instead of the preference store.
    bool progressInCloud = false;
};

} // namespace Orbelin::Core
