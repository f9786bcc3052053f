/*
 * Pushes the leaves inside the trigger on each physics step while the blower's shared flag is set.
 * One ray along the blowing axis looks for an obstacle, and that single result is used for the
 * force on every leaf.
 */
#include "Game/Player/PlayerBlowerAirstream.h"
#include "Engine/Core/Mathf.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Game/Leaf/Leaf.h"
#include "Game/Leaf/LeafDynamics.h"
#include "Game/Player/PlayerBlower.h"

using namespace Engine;

void PlayerBlowerAirstream::Reflect(Archive& ar) {
    ar("obstacleLayerMask", obstacleLayerMask);
    ar("force", force);
    ar("maxDistance", maxDistance);
    ar("reflectionDistance", reflectionDistance);
}

Vec2 PlayerBlowerAirstream::Origin() const {
    Vec3 p = transform().Position();
    return {p.x, p.y};
}

Vec2 PlayerBlowerAirstream::BlowingAxis() const {
    // The stream leaves along the transform's negative right axis, in line with the (-1, 0) from
    // which PlayerBlower measures its angle.
    Vec3 r = transform().Right();
    return Vec2{-r.x, -r.y}.Normalized();
}

Vec2 PlayerBlowerAirstream::ForceFor(Vec2 origin, Vec2 leafPosition, bool hit, float hitDistance,
                                     Vec2 hitNormal) const {
    Vec2 toLeaf = leafPosition - origin;
    float d = toLeaf.Length();
    // Only distances are compared, so a leaf beside the ray but farther away than the hit gets no
    // push either.
    if (hit && d > hitDistance) return {0, 0};
    Vec2 dir = (hit && hitDistance < reflectionDistance) ? hitNormal : toLeaf;
    float falloff = maxDistance > 0 ? 1 - Mathf::Clamp01(d / maxDistance) : 0.f;
    // toLeaf keeps its length, so the push also depends on it: with the defaults and no hit, a
    // leaf 1.5 to the right gets 1.5 * 5 * 0.5 = 3.75, and one at 3 gets nothing.
    return Vec2{dir.x * force.x, dir.y * force.y} * falloff;
}

void PlayerBlowerAirstream::OnPhysicsStep() {
    if (!PlayerBlower::Blowing()) return;
    const auto& live = leaves.Live();
    if (live.empty()) return;
    Vec2 origin = Origin();
    RaycastHit2D hit = Physics2D::Raycast(origin, BlowingAxis(), maxDistance, obstacleLayerMask);
    for (Leaf* leaf : live) {
        auto* rb = leaf->Dynamics() ? leaf->Dynamics()->Rigidbody() : nullptr;
        if (!rb) continue;
        Vec2 f = ForceFor(origin, rb->Position(), static_cast<bool>(hit), hit.distance, hit.normal);
        if (f.x != 0 || f.y != 0) rb->AddForce(f);
    }
}

KELO_REGISTER_TYPE(PlayerBlowerAirstream);
