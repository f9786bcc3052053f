/*
 * Collects the colliders in a circle and gives the leaves among them an outward impulse, with an
 * optional twist. Perform joins the search and the push, which can also be called separately.
 */
#include "Game/Air/ShockWave.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Mathf.h"
#include "Engine/Core/Random.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Game/Leaf/Leaf.h"
#include "Game/Leaf/LeafDynamics.h"

using namespace Engine;

void ShockWave::Reflect(Archive& ar) {
    ar("layerMask", layerMask);
    ar("offset", offset);
    ar("radius", radius);
    ar("force", force);
    ar("addTorque", addTorque);
    ar("torque", torque);
}

std::vector<Collider2D*> ShockWave::FindLeavesInRange() const {
    Vec3 p = transform().Position();
    return Physics2D::OverlapCircleAll(Vec2{p.x, p.y} + offset, radius, layerMask);
}

void ShockWave::PushLeaves(const std::vector<Collider2D*>& colliders) {
    // Keeps the division by radius below valid; the negated test turns away NaN as well.
    if (!(radius > 0)) return;
    Vec3 o3 = transform().Position();
    Vec2 o{o3.x, o3.y};
    for (Collider2D* c : colliders) {
        Leaf* leaf = c ? c->gameObject().GetComponent<Leaf>() : nullptr;
        auto* rb = leaf && leaf->Dynamics() ? leaf->Dynamics()->Rigidbody() : nullptr;
        if (!rb) continue;
        Vec2 v = rb->Position() - o;
        float falloff = 1 - Mathf::Clamp01(v.Length() / radius);
        // The offset keeps its length, so the push peaks halfway out. With radius 4 and force 1,
        // distances 1, 2, 3 and 4 give 0.75, 1, 0.75 and 0.
        rb->AddForce(v * (force * falloff), ForceMode2D::Impulse);
        if (addTorque) {
            // An even chance decides which way each leaf turns.
            float sign = Random::Value() < 0.5f ? -1.f : 1.f;
            rb->AddTorque(falloff * torque * sign, ForceMode2D::Impulse);
        }
    }
}

KELO_REGISTER_TYPE(ShockWave).Op("Perform", &ShockWave::Perform);
