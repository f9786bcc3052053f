/*
 * Scales the object up when the proceed event is raised; the action is registered while the
 * component is enabled and removed under the same name when it is disabled.
 */
#include "Home/Background.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"

// A level "Background" exists: this one goes by its screen's name.
KELO_REGISTER_TYPE_AS(Home::Background, "Home.Background").Op("DiveIn", &Home::Background::DiveIn);

namespace Home {

void Background::Reflect(Engine::Archive& ar) {
    ar("proceed", proceed);
    ar("diveInTargetScale", diveInTargetScale);
    ar("diveInDuration", diveInDuration);
    ar("diveInEase", diveInEase);
}

void Background::OnEnable() {
    if (proceed) proceed->RegisterAction(this, "Home.Background.DiveIn", [this] { DiveIn(); });
}

void Background::OnDisable() {
    if (proceed) proceed->UnregisterAction(this, "Home.Background.DiveIn");
}

void Background::DiveIn() {
    // Ends any tween already running on this transform, so that an older scaling does not fight
    // the new one.
    Engine::Tweens::Kill(&transform());
    Engine::Tweens::Scale(transform(), diveInTargetScale, diveInDuration).SetEase(diveInEase);
}

} // namespace Home
