/*
 * Swings an object's local rotation between two extremes around a rest pose. Triggering captures
 * the pose and builds the extremes; the frame step sweeps between them and blends the result with
 * the rest pose by a strength. Separate sequences ramp that strength up or down and hold the swing
 * at its ends.
 */
#include "ZelmLib/Motion/Wiggle.h"
#include "Engine/Core/Mathf.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "ZelmLib/Motion/AnimationCurveUtils.h"

namespace ZelmLib::Motion {

using namespace Engine;

namespace {
Quaternion Nlerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    // Take the short way round.
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    float s = dot < 0 ? -1.f : 1.f;
    Quaternion q{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
                 a.w + (s * b.w - a.w) * t};
    // Blending component by component shortens the quaternion, so it needs unit length again to be
    // a rotation.
    return q.Normalized();
}
} // namespace

Wiggle::Wiggle() : progression(AnimationCurveUtils::EaseInOut01()) {}

void Wiggle::Reflect(Archive& ar) {
    ar("playOnAwake", playOnAwake);
    ar("range", range);
    ar("speed", speed);
    ar("progression", progression);
    ar("waitBeforeTurn", waitBeforeTurn);
    ar("delayDuration", delayDuration);
    ar("attackDuration", attackDuration);
    ar("releaseDuration", releaseDuration);
}

void Wiggle::OnCreate() {
    if (playOnAwake) TriggerRotations();
}

void Wiggle::TriggerRotations() {
    // The rotation at this moment becomes the rest pose that both extremes and Finish rely on.
    initialLocalRotation = transform().LocalRotation();
    wiggleLocalRotations[0] = initialLocalRotation * Quaternion::Euler(range);
    wiggleLocalRotations[1] = initialLocalRotation * Quaternion::Euler(range * -1.f);
    active = true;
    // Halfway between the extremes, so a curve that gives 0.5 here starts at the rest pose without
    // a jump.
    p = 0.5f;
    if (attackDuration > 0) {
        // Two ramps running together would both write strength.
        StopSequence(strengthSeq_);
        strengthSeq_ = StartSequence(StrengthSequence(0, 1, delayDuration, attackDuration, false));
    } else {
        strength = 1;
    }
}

void Wiggle::OnFrame() {
    if (!active || waiting) return;
    p += Time::DeltaTime() * speed;
    // Direction 0 sweeps from the negative extreme to the positive one, and direction 1 goes back.
    Quaternion swing = Nlerp(wiggleLocalRotations[1 - direction], wiggleLocalRotations[direction],
                             progression.Evaluate(Mathf::Clamp01(p)));
    // Strength scales the swing: 0 shows the rest pose, and 0.5 turns a 5 degree tilt into 2.5.
    transform().SetLocalRotation(Nlerp(initialLocalRotation, swing, strength));
    if (p >= 1) {
        // Swapping direction along with the reset makes the next sweep start at the extreme just
        // reached.
        p = 0;
        direction = 1 - direction;
        if (waitBeforeTurn > 0) StartSequence(WaitAtEnd());
    }
}

Sequence Wiggle::WaitAtEnd() {
    waiting = true;
    co_await WaitSeconds{waitBeforeTurn};
    waiting = false;
}

Sequence Wiggle::StrengthSequence(float initial, float target, float preDelay, float length, bool finishAfter) {
    // Set before the delay, so an attack holds the object at rest while it waits.
    strength = initial;
    co_await WaitSeconds{preDelay};
    float t = 0;
    while (t <= length) {
        strength = initial + (target - initial) * Mathf::SmoothStep01(length > 0 ? t / length : 1.f);
        co_await NextFrame{};
        t += Time::DeltaTime();
    }
    // The loop usually exits between frames, short of the exact target.
    strength = target;
    if (finishAfter) Finish();
}

void Wiggle::Pause() { active = false; }

// The swing keeps running during the release, because active is cleared by Finish at the end of
// the ramp.
void Wiggle::StopAndReturnToInitialPosition() {
    StopSequence(strengthSeq_);
    if (releaseDuration > 0) {
        // The release starts from full strength, whatever the attack reached.
        strengthSeq_ = StartSequence(StrengthSequence(1, 0, 0, releaseDuration, true));
    } else {
        Finish();
    }
}

void Wiggle::Finish() {
    active = false;
    waiting = false;
    // Removes whatever tilt the last frame left.
    transform().SetLocalRotation(initialLocalRotation);
}

KELO_REGISTER_TYPE_AS(Wiggle, "Wiggle")
    .Op("TriggerRotations", &Wiggle::TriggerRotations)
    .Op("Pause", &Wiggle::Pause)
    .Op("StopAndReturnToInitialPosition", &Wiggle::StopAndReturnToInitialPosition);

} // namespace ZelmLib::Motion
