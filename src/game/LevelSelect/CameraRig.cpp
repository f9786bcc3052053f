/*
 * Moves the map's view to a position, gliding or at once. Both ways clamp x and kill the running
 * tween first, so an old move cannot pull the view away from the new target.
 */
#include "LevelSelect/CameraRig.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"
#include <algorithm>
#include <cmath>

KELO_REGISTER_TYPE(CameraRig);

void CameraRig::Reflect(Engine::Archive& ar) {
    ar("tweenDuration", tweenDuration);
    ar("ease", ease);
    ar("minPosX", minPosX);
}

// Kept because targets are Vec2 and carry no depth; WarpToPosition puts it back.
void CameraRig::OnCreate() { initialPositionZ = transform().Position().z; }

Engine::Vec2 CameraRig::ClampPosition(Engine::Vec2 p) const { return {std::max(p.x, minPosX), p.y}; }

// With the default tweenDuration of 2, distances up to 10 take 2 s, 20 takes 1.5 s and 40 takes 1
// s; 80 gives 0 and falls back to 0.25 s.
float CameraRig::MoveDuration(float d) const {
    float duration = d <= 10 ? tweenDuration : tweenDuration - 0.025f * d;
    // Past 80 units the formula runs out: such a jump still takes a visible moment.
    return duration > 0 ? duration : minimumMoveDuration;
}

void CameraRig::MoveToPosition(Engine::Vec2 targetPosition) {
    Engine::Vec2 target = ClampPosition(targetPosition);
    Engine::Tweens::Kill(&transform());
    Engine::Vec3 now = transform().Position();
    float d = std::hypot(target.x - now.x, target.y - now.y);
    Engine::Tweens::MoveX(transform(), target.x, MoveDuration(d)).SetEase(ease);
}

void CameraRig::WarpToPosition(Engine::Vec2 position) {
    Engine::Vec2 p = ClampPosition(position);
    Engine::Tweens::Kill(&transform());
    transform().SetPosition({p.x, p.y, initialPositionZ});
}
