/*
 * Offers static factories for curves, some fitted to given end points and others fixed on times 0
 * to 1, plus a text dump for inspecting a curve's keys.
 */
#pragma once
#include "Engine/Tween/AnimationCurve.h"
#include <string>

namespace ZelmLib::Motion {

/// Ready-made keyframed curves; every call returns a new curve.
class AnimationCurveUtils {
public:
    static Engine::AnimationCurve EaseOut(float startTime, float startValue, float endTime, float endValue);
    static Engine::AnimationCurve EaseOut01() { return EaseOut(0, 0, 1, 1); }
    static Engine::AnimationCurve LongEaseOut01();
    static Engine::AnimationCurve EaseIn(float startTime, float startValue, float endTime, float endValue);
    static Engine::AnimationCurve EaseIn01() { return EaseIn(0, 0, 1, 1); }
    static Engine::AnimationCurve LongEaseIn01();
    static Engine::AnimationCurve EaseInOut(float startTime, float startValue, float endTime, float endValue);
    static Engine::AnimationCurve EaseInOut01() { return EaseInOut(0, 0, 1, 1); }
    // Starts and ends at 1, so used as a scale factor it returns to the original size.
    static Engine::AnimationCurve Pulse01();
    static Engine::AnimationCurve PulseRelative01();
    // Starts and ends at 0, with the value 1 at time 0.5.
    static Engine::AnimationCurve RiseAndFall01();
    static Engine::AnimationCurve BounceOut01();
    // Gives a header line, then one line per key.
    static std::string DumpAnimationCurveKeys(const Engine::AnimationCurve& inspectedCurve);
};

} // namespace ZelmLib::Motion
