#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Tween/Ease.h"

/// The map's view: moves along x between entries, never left of minPosX.
class CameraRig : public Engine::Behaviour {
public:
    /// The shortest camera move: a long jump's computed duration reaches zero at 80 units.
    static constexpr float minimumMoveDuration = 0.25f;

    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;

    void Initialize(float minX) { minPosX = minX; }
    void MoveToPosition(Engine::Vec2 targetPosition);
    void WarpToPosition(Engine::Vec2 position);
    Engine::Vec2 ClampPosition(Engine::Vec2 p) const;
    /// How long a move over distance d takes: longer jumps are faster.
    float MoveDuration(float d) const;

    float tweenDuration = 2;
    Engine::Ease ease = Engine::Ease::InOutCubic;
    float initialPositionZ = 0;
    float minPosX = 0;
};
