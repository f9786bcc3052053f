/*
 * Enabling starts a rise over half of lifetime and schedules the object's destruction: with
 * lifetime 1, the tween gets 0.5 seconds.
 */
#include "Engine/Demo/EngineDemoBlob.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/World.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"

namespace Engine {

KELO_REGISTER_TYPE(EngineDemoBlob);

void EngineDemoBlob::OnEnable() {
    Tweens::LocalMoveY(transform(), transform().LocalPosition().y + rise, lifetime * 0.5f).SetEase(Ease::OutBack);
    gameObject().world().Destroy(&gameObject(), lifetime);
}

} // namespace Engine
