/*
 * Puts a leaf at the launcher's position and sends it off with a single impulse.
 */
#include "Game/Portal/PortalLauncher.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Game/Leaf/Leaf.h"
#include "Game/Leaf/LeafDynamics.h"

using namespace Engine;

void PortalLauncher::Reflect(Archive& ar) { ar("launchImpulse", launchImpulse); }

Vec2 PortalLauncher::LaunchDirection() const {
    Vec3 f = transform().Forward();
    // Dropping z without normalizing weakens the push if the axis tilts out of the plane: a
    // forward of (0.6, 0, 0.8) leaves length 0.6, so an impulse of 1.2 becomes 0.72.
    return {f.x, f.y};
}

void PortalLauncher::Launch(Leaf* leaf) {
    LeafDynamics* d = leaf ? leaf->Dynamics() : nullptr;
    if (!d) return;
    d->MoveTo(transform().Position());
    if (Rigidbody2D* rb = d->Rigidbody()) rb->AddForce(LaunchDirection() * launchImpulse, ForceMode2D::Impulse);
}

KELO_REGISTER_TYPE(PortalLauncher);
