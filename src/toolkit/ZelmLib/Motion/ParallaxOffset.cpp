/*
 * Shifts an object by a share of how far the target has moved relative to the origin since
 * creation. OnLateFrame eases toward the shifted position, while WarpToCurrentOffset jumps there
 * at once.
 */
#include "ZelmLib/Motion/ParallaxOffset.h"
#include "Engine/Core/Time.h"
#include "Engine/Reflection/TypeRegistry.h"

namespace ZelmLib::Motion {
using namespace Engine;

void ParallaxOffset::Reflect(Archive& ar) {
    ar("origin", origin);
    ar("target", target);
    ar("ratio", ratio);
    ar("smoothing", smoothing);
}

void ParallaxOffset::OnCreate() {
    initialLocalPos = transform().LocalPosition();
    if (origin && target) initialOriginTargetOffset = target->Position() - origin->Position();
}

// If the target began 4 from the origin along x and is now 10 away, a ratio of 0.5 gives (4 - 10)
// * 0.5 = -3.
Vec3 ParallaxOffset::CurrentOffset() const {
    if (!origin || !target) return {};
    Vec3 d = initialOriginTargetOffset - (target->Position() - origin->Position());
    return {d.x * ratio.x, d.y * ratio.y, 0};
}

void ParallaxOffset::OnLateFrame() {
    Vec3 goal = initialLocalPos + CurrentOffset();
    Vec3 cur = transform().LocalPosition();
    float k = smoothing * Time::SmoothDeltaTime();
    // Without the cap a long frame would overshoot: smoothing 5 and 0.3 s give 1.5, but 1 lands
    // exactly on the goal.
    if (k > 1) k = 1;
    transform().SetLocalPosition(cur + (goal - cur) * k);
}

void ParallaxOffset::WarpToCurrentOffset() { transform().SetLocalPosition(initialLocalPos + CurrentOffset()); }

KELO_REGISTER_TYPE_AS(ParallaxOffset, "ParallaxOffset").Op("WarpToCurrentOffset", &ParallaxOffset::WarpToCurrentOffset);
} // namespace ZelmLib::Motion
