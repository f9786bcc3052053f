/*
 * Places its object at the target's position plus a stored offset on each late frame. With a
 * target set at creation, that offset starts as the depth difference alone, so the object moves
 * onto the target's x and y.
 */
#include "ZelmLib/Motion/Follow.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeRegistry.h"

namespace ZelmLib::Motion {
using namespace Engine;

void Follow::Reflect(Archive& ar) {
    ar("target", target);
    ar("freezeHorizontalAxis", freezeHorizontalAxis);
}

void Follow::OnCreate() {
    initialPosition = transform().Position();
    relPosition = target ? Vec3{0, 0, initialPosition.z - target->transform().Position().z} : initialPosition;
}

// Measures from the position recorded in OnCreate, not the present one: a start at x = 5 and a
// target now at x = 2 give an offset of 3.
void Follow::SetCurrentPositionAsRelative() {
    if (target) relPosition = initialPosition - target->transform().Position();
}

void Follow::OnLateFrame() {
    if (!target) return;
    Vec3 p = target->transform().Position() + relPosition;
    if (freezeHorizontalAxis) p.x = initialPosition.x;
    transform().SetPosition(p);
}

KELO_REGISTER_TYPE_AS(Follow, "Follow").Op("SetCurrentPositionAsRelative", &Follow::SetCurrentPositionAsRelative);
} // namespace ZelmLib::Motion
