#pragma once
#include "Engine/CameraRig/CameraState.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Vec2.h"

namespace Engine {

/// Keeps the camera's view inside a box. The box is the bounding object's "BoxCollider2D" (its size and
/// offset), or else this component's own center/size in the bounding object's space (world space
/// without one). The box is measured once and cached: after changing it, call InvalidateCache.
class BoxConfiner final : public Component {
public:
    void Reflect(Archive& ar) override;
    /// Forgets the measured box; the next update measures it again.
    void InvalidateCache() { cached_ = false; }
    /// Clamps the raw position so the whole view stays inside the box (centred when the box is smaller).
    void Confine(CameraState& state);
    /// The cached box in world space (measures it when needed).
    void Box(Vec2& min, Vec2& max);
    int CacheRebuilds() const { return rebuilds_; }

    Handle<GameObject> boundingObject;
    Vec2 center{0, 0};
    Vec2 size{20, 10};

private:
    void Measure();
    bool cached_ = false;
    Vec2 min_, max_;
    int rebuilds_ = 0;
};

} // namespace Engine
