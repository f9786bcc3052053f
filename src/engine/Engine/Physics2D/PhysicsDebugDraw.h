#pragma once
#include "Engine/Core/Color.h"
#include "Engine/Core/Vec2.h"
#include <vector>

namespace Engine {

class PhysicsWorld2D;

/// The physics as lines for an overlay: collider outlines (solid dynamic green, sleeping grey,
/// kinematic blue, static white, triggers yellow), joint anchors (magenta) and contact points with
/// their normals (red). Off by default; F9 toggles it in development builds.
///
/// Renderer use: after the world's update, if Enabled(), draw every line of
/// `world.System<PhysicsWorld2D>().DebugDraw().Lines()` in world space over the scene. The list is
/// rebuilt in the late stage of each frame while enabled, and empty while disabled.
class PhysicsDebugDraw {
public:
    struct DebugLine {
        Vec2 a, b;
        Color color;
    };

    static bool Enabled();
    static void SetEnabled(bool on);
    static void Toggle() { SetEnabled(!Enabled()); }

    const std::vector<DebugLine>& Lines() const { return lines_; }
    /// Rebuilds the lines from the world now.
    void Collect(PhysicsWorld2D& world);
    void Clear() { lines_.clear(); }

private:
    std::vector<DebugLine> lines_;
};

} // namespace Engine
