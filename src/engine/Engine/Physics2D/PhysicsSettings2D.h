#pragma once
#include "Engine/Core/Vec2.h"
#include <array>
#include <cstdint>
#include <string>

namespace Engine {

/// Run-wide physics settings from assets/settings/physics.json: gravity, solver iterations, whether
/// queries see triggers, and the layer collision matrix. New physics worlds start from these values.
///
/// The matrix is written as the pairs of layers that do not meet:
///   "ignoreLayerCollisions": [["LeafNoWind", "Airstream"], ...]
/// Every other pair of layers collides.
class PhysicsSettings2D {
public:
    static PhysicsSettings2D& Get();
    /// Reads a settings file; on failure keeps the current values and logs why.
    bool Load(const std::string& file);
    /// Back to the built-in defaults and then the project's file (tests that changed settings).
    void Reset();

    Vec2 gravity{0, -9.81f};
    int velocityIterations = 8;
    int positionIterations = 3;
    bool queriesHitTriggers = true;

    bool LayersCollide(int a, int b) const {
        if (a < 0 || a > 31 || b < 0 || b > 31) return false;
        return (matrix_[static_cast<size_t>(a)] & (1u << b)) != 0;
    }
    void SetIgnoreLayerCollision(int a, int b, bool ignore);
    /// Layers that layer meets, as a mask.
    uint32_t CollisionMask(int layer) const {
        return (layer < 0 || layer > 31) ? 0u : matrix_[static_cast<size_t>(layer)];
    }

private:
    PhysicsSettings2D();
    std::array<uint32_t, 32> matrix_;
};

} // namespace Engine
