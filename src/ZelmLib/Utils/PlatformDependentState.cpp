/*
 * Switches its game object off on enable when the flag chosen for the running platform is false.
 */
#include "ZelmLib/Utils/PlatformDependentState.h"
#include "Core/PlayerApp.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(ZelmLib::PlatformDependentState, "PlatformDependentState");

namespace ZelmLib {

void PlatformDependentState::Reflect(Engine::Archive& ar) {
    ar("standalone", standalone);
    ar("webGL", webGL);
    ar("iOS", iOS);
    ar("android", android);
}

bool PlatformDependentState::ActiveOnThisPlatform() const {
    // The order matters: mobile wins over WebGL, and standalone covers whatever is neither.
    if (PlayerApp::MobilePlatform()) return android;
    if (PlayerApp::WebGLPlatform()) return webGL;
    return standalone;
}

void PlatformDependentState::OnEnable() {
    // A true flag leaves the object as it is.
    if (!ActiveOnThisPlatform()) gameObject().SetActive(false);
}

} // namespace ZelmLib
