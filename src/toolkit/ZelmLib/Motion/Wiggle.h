/*
 * Declares the swing's settings, its read-only state and the sequences that shape it.
 */
#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Quaternion.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Sequences/Sequence.h"
#include "Engine/Tween/AnimationCurve.h"
#include <functional>

namespace ZelmLib::Motion {

/// Swings the local rotation around its rest pose, with a smooth attack and release of the swing.
class Wiggle : public Engine::Behaviour {
public:
    Wiggle();
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnFrame() override;

    void TriggerRotations();
    void Pause();
    void StopAndReturnToInitialPosition();
    bool Active() const { return active; }
    bool Waiting() const { return waiting; }
    float Strength() const { return strength; }

    bool playOnAwake = true;
    // Euler angles to either side of the rest pose, so 5 covers 10 in total.
    Engine::Vec3 range{0, 0, 5};
    // Sweeps per second; at 1, going out and back takes two seconds plus any waits.
    float speed = 1;
    Engine::AnimationCurve progression;
    float waitBeforeTurn = 0;
    // Used with a positive attackDuration; otherwise the swing starts at full strength at once.
    float delayDuration = 0;
    float attackDuration = 0;
    float releaseDuration = 0;

private:
    Engine::Sequence StrengthSequence(float initial, float target, float preDelay, float length, bool finishAfter);
    Engine::Sequence WaitAtEnd();
    void Finish();

    // Progress of the current sweep, 0 to 1.
    float p = 0.5f;
    // Index of the extreme being approached, 0 or 1.
    int direction = 0;
    float strength = 1;
    bool active = false, waiting = false;
    Engine::Quaternion initialLocalRotation;
    // Index 0 is the rest pose turned by range, index 1 by its negative.
    Engine::Quaternion wiggleLocalRotations[2];
    Engine::SequenceHandle strengthSeq_;
};

} // namespace ZelmLib::Motion
