/*
 * Scrolls three copies of one child endlessly along a line. Creation clones the first child to
 * either side of it, and the frame step moves the three and wraps those that pass the edge.
 */
#include "ZelmLib/Motion/SeamlessCircularMovement.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Scenes/SceneLoader.h"

namespace ZelmLib::Motion {
using namespace Engine;

void SeamlessCircularMovement::Reflect(Archive& ar) {
    ar("direction", direction);
    ar("speed", speed);
    ar("cloneDistance", cloneDistance);
}

void SeamlessCircularMovement::OnCreate() {
    if (transform().ChildCount() == 0) return;
    Transform* first = transform().GetChild(0);
    children[0] = first;
    Vec3 base = first->LocalPosition();
    for (int i = 1; i < 3; ++i) {
        GameObject* copy = SceneLoader::Clone(first->gameObject(), &transform());
        // Handles left unfilled stay empty, and OnFrame skips them.
        if (!copy) return;
        float dx = i == 1 ? -cloneDistance : cloneDistance;
        // The offset follows the child's own rotation, matching the axis OnFrame moves along.
        copy->transform().SetLocalPosition(base + first->LocalRotation() * Vec3{dx, 0, 0});
        children[i] = &copy->transform();
    }
}

void SeamlessCircularMovement::OnFrame() {
    float dir = static_cast<float>(static_cast<int>(direction));
    for (auto& h : children) {
        Transform* t = h.Get();
        if (!t) continue;
        Vec3 p = t->LocalPosition() + t->LocalRotation() * Vec3{speed * Time::DeltaTime() * dir, 0, 0};
        // Three tiles spaced cloneDistance apart span 3 * cloneDistance, so this jump puts a tile
        // behind the others. With a distance of 1, -1.51 becomes 1.49.
        if (direction == Direction::Left && p.x < -1.5f * cloneDistance) p.x += 3 * cloneDistance;
        if (direction == Direction::Right && p.x > 1.5f * cloneDistance) p.x -= 3 * cloneDistance;
        t->SetLocalPosition(p);
    }
}

KELO_REGISTER_TYPE_AS(SeamlessCircularMovement, "SeamlessCircularMovement");
} // namespace ZelmLib::Motion
