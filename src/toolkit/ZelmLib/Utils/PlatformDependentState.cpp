/*
 * On enable, picks one stored flag by platform and deactivates the object when that flag is false;
 * nothing here turns the object on again.
 */
#include "ZelmLib/Utils/PlatformDependentState.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Platform/Platform.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(ZelmLib::PlatformDependentState, "PlatformDependentState");

namespace ZelmLib {

// The keys name the flags in stored data, so renaming one loses what was authored.
void PlatformDependentState::Reflect(Engine::Archive& ar) {
    ar("standalone", standalone);
    ar("webGL", webGL);
    ar("iOS", iOS);
    ar("android", android);
}

bool PlatformDependentState::ActiveOnThisPlatform() const {
    if (Engine::Platform::Mobile()) return android;
    if (Engine::Platform::WebGL()) return webGL;
    return standalone;
}

void PlatformDependentState::OnEnable() {
    if (!ActiveOnThisPlatform()) gameObject().SetActive(false);
}

} // namespace ZelmLib
