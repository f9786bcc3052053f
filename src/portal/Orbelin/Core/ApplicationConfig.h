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
    }

    bool verbose = false;
    NetworkServices networkServises = NetworkServices::Disabled;
    TargetServer serverMobileAndEditor = TargetServer::Production;
    std::string UUID;
    int switchTokenKey = 0;
    JinglePlayback playback = JinglePlayback::Enabled;
    bool playInEditor = false;
};

} // namespace Orbelin::Core
