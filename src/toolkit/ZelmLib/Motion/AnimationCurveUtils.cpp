/*
 * Builds each curve from literal keyframes, given as time, value, incoming tangent and outgoing
 * tangent, where a tangent is the slope at that key. A zero slope makes the curve level off at the
 * key.
 */
#include "ZelmLib/Motion/AnimationCurveUtils.h"
#include "Engine/Core/Format.h"

namespace ZelmLib::Motion {

using Engine::AnimationCurve;
using Engine::Keyframe;

// Leaves the start with slope 1 and arrives flat. The slopes are not scaled to the range: from (0,
// 0) to (10, 100) the start slope is still 1, against an average of 10.
AnimationCurve AnimationCurveUtils::EaseOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 1}, {t1, v1, 0, 1}});
}
AnimationCurve AnimationCurveUtils::LongEaseOut01() {
    return AnimationCurve({{0, 0, 2, 2}, {0.5f, 0.88f, 0.737f, 0.737f}, {1, 1, 0, 0}});
}
AnimationCurve AnimationCurveUtils::EaseIn(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 1, 0}, {t1, v1, 1, 0}});
}
// Roughly mirrors LongEaseOut01: the midpoint is 0.12 instead of 0.88 and the end slopes 0 and 2
// change places, but the middle slope is a little steeper.
AnimationCurve AnimationCurveUtils::LongEaseIn01() {
    return AnimationCurve({{0, 0, 0, 0}, {0.5f, 0.12f, 0.835f, 0.835f}, {1, 1, 2, 2}});
}
AnimationCurve AnimationCurveUtils::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}
AnimationCurve AnimationCurveUtils::Pulse01() {
    return AnimationCurve({{0, 1, 0, 0}, {0.5f, 1.1f, 0, 0}, {1, 1, 0, 0}});
}
// Swings 0.05 to either side of 1, whereas Pulse01 rests at 1 and peaks at 1.1.
AnimationCurve AnimationCurveUtils::PulseRelative01() {
    return AnimationCurve({{0, 0.95f, 0, 0}, {0.5f, 1.05f, 0, 0}, {1, 0.95f, 0, 0}});
}
AnimationCurve AnimationCurveUtils::RiseAndFall01() {
    return AnimationCurve(
        {{0, 0, 0, 0}, {0.4f, 0.95f, 1.08f, 1.15f}, {0.5f, 1, 0, 0}, {0.6f, 0.95f, -1.3f, -1.37f}, {1, 0, 0, 0}});
}
// Rises to 0.05 at a quarter of the time, then falls to end at -1.
AnimationCurve AnimationCurveUtils::BounceOut01() {
    return AnimationCurve({{0, 0, 0, 0}, {0.25f, 0.05f, 0, 0}, {1, -1, -1.4f, 0}});
}

std::string AnimationCurveUtils::DumpAnimationCurveKeys(const AnimationCurve& curve) {
    std::string out = "@time value inTangent/outTangent\n";
    for (const Keyframe& k : curve.Keys())
        out += Engine::Format("@{0} {1} in/out {2}/{3}\n", k.time, k.value, k.inTangent, k.outTangent);
    return out;
}

} // namespace ZelmLib::Motion
