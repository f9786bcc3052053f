#pragma once
#include "Engine/CameraRig/CameraState.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Vec2.h"

namespace Engine {

/// Keeps the follow target at a screen position: the camera does not move while the target stays in the
/// dead zone, and moves towards it with damping (seconds to close 99 % of the gap) once it leaves.
/// Remove or disable it and the camera stands still.
class FollowFraming final : public Component {
public:
    void Reflect(Archive& ar) override;
    /// Moves the state's raw position towards the target; snap skips damping (first frame).
    void Apply(CameraState& state, Vec3 target, float dt, bool snap) const;

    Vec2 damping{1, 1};
    /// Dead zone size as a fraction of the view (0: none, 1: the whole view).
    Vec2 deadZone{0, 0};
    /// Where the target sits on screen (0.5, 0.5 = centre).
    Vec2 screenPosition{0.5f, 0.5f};
    /// Offset added to the target's position.
    Vec3 offset{0, 0, 0};
};

} // namespace Engine
