/*
 * Plays a creak when the plank turns fast enough and fades it out when it slows. Each physics step
 * compares the rotation with the previous one, then either starts a fade, starts a clip or leaves
 * the sound as it is. TriggerCreak and MuteCreak share the source's volume tween, so both kill the
 * running one first.
 */
#include "Game/Mechanics/SeesawAudio.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"
#include "Game/Mechanics/Seesaw.h"
#include <cmath>

using namespace Engine;

void SeesawAudio::Reflect(Archive& ar) {
    ar("parentSeesaw", parentSeesaw);
    ar("audioSource", audioSource);
    ar("creakClipSet", creakClipSet);
    ar("minAngleDeltaPerFixedFrame", minAngleDeltaPerFixedFrame);
    ar("minVelocity", minVelocity);
}

void SeesawAudio::OnCreate() {
    if (audioSource) initialVolume = audioSource->Volume();
}

float SeesawAudio::Angle() const {
    Rigidbody2D* rb = parentSeesaw ? parentSeesaw->RB() : nullptr;
    return rb ? rb->Rotation() : 0.f;
}

float SeesawAudio::Velocity() const {
    Rigidbody2D* rb = parentSeesaw ? parentSeesaw->RB() : nullptr;
    return rb ? std::fabs(rb->AngularVelocity()) : 0.f;
}

void SeesawAudio::OnFirstFrame() {
    lastFrameAngle = Angle();
    recorded_ = true;
}

void SeesawAudio::OnPhysicsStep() {
    if (!audioSource) return;
    float angle = Angle();
    // Without a recorded angle the difference would be taken from 0, and a plank resting at 20
    // degrees would seem to have jumped.
    if (!recorded_) {
        lastFrameAngle = angle;
        recorded_ = true;
        return;
    }
    // A swing that speeds up again during a fade must wait for the source to stop before a new
    // creak can start.
    if (audioSource->IsPlaying() && Velocity() < minVelocity) {
        // One fade per slow-down: restarting it every step would never let it reach silence.
        if (!muting_) MuteCreak();
    } else if (!audioSource->IsPlaying() && std::fabs(angle - lastFrameAngle) > minAngleDeltaPerFixedFrame &&
               Velocity() > minVelocity) {
        TriggerCreak();
    }
    lastFrameAngle = angle;
}

void SeesawAudio::TriggerCreak() {
    if (!audioSource) return;
    // A fade left running would pull the new creak down to silence.
    Tweens::Kill(audioSource.Get());
    muting_ = false;
    audioSource->SetVolume(initialVolume);
    audioSource->SetClip(creakClipSet.Random(true));
    audioSource->Play();
}

void SeesawAudio::MuteCreak() {
    if (!audioSource) return;
    Tweens::Kill(audioSource.Get());
    muting_ = true;
    AudioSource* source = audioSource.Get();
    // The component may be destroyed before the fade completes, so the callback checks a handle
    // before touching muting_.
    Handle<SeesawAudio> self(this);
    Tweens::Volume(*source, 0.f, 0.15f).OnComplete([source, self] {
        source->Stop();
        if (self) self->muting_ = false;
    });
}

KELO_REGISTER_TYPE(SeesawAudio);
