/*
 * Counts down every frame and strikes when the time runs out. Strike only sets off the animation
 * and the sound; the danger zone is switched by two callbacks registered by name, so it follows
 * the animation rather than this timer.
 */
#include "Game/Fire/Thunderstorm.h"
#include "Engine/Core/Time.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Game/Fire/ThunderstormStrike.h"

using namespace Engine;

void Thunderstorm::Reflect(Archive& ar) {
    ar("initialDelay", initialDelay);
    ar("lightningPeriod", lightningPeriod);
    ar("animator", animator);
    ar("strikeAnimTrigger", strikeAnimTrigger);
    ar("strike", strike);
    ar("strikeAudioSource", strikeAudioSource);
}

void Thunderstorm::OnFrame() {
    countdown -= Time::DeltaTime();
    // With 0.01 s left, a frame of 0.03 s gives -0.02, and a period of 1 then leaves 0.98 s to the
    // next strike.
    if (countdown < 0) {
        // The overshoot carries over, so a long frame does not shift the later strikes.
        countdown += lightningPeriod;
        Strike();
    }
}

void Thunderstorm::Strike() {
    if (animator) animator->SetTrigger(strikeAnimTrigger);
    if (strikeAudioSource) strikeAudioSource->Play();
}

void Thunderstorm::OnLightningBeginAnimationCallback() {
    if (strike) strike->BeginDanger();
}

void Thunderstorm::OnLightningEndAnimationCallback() {
    if (strike) strike->EndDanger();
}

KELO_REGISTER_TYPE(Thunderstorm)
    .Op("Strike", &Thunderstorm::Strike)
    .Op("OnLightningBeginAnimationCallback", &Thunderstorm::OnLightningBeginAnimationCallback)
    .Op("OnLightningEndAnimationCallback", &Thunderstorm::OnLightningEndAnimationCallback);
