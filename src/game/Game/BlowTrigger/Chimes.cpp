#include "Game/BlowTrigger/Chimes.h"
#include "Engine/Core/Time.h"
#include "Engine/Reflection/TypeRegistry.h"

using namespace Engine;

void Chimes::Reflect(Archive& ar) {
    AudioTrigger::Reflect(ar);
    ar("anim", anim);
    ar("playAnimTrigger", playAnimTrigger);
    ar("minPeriod", minPeriod);
    ar("lastTriggerTime", lastTriggerTime);
}

void Chimes::Trigger() {
    // Within the rest the chimes stay inactive, so a stream still on them tries again next step.
    float now = Time::TimeSinceStart();
    if (now < lastTriggerTime + minPeriod) return;
    lastTriggerTime = now;
    SetIsActive(true);
    PlayAudio(playback);
    if (anim) anim->SetTrigger(playAnimTrigger);
}

KELO_REGISTER_TYPE(Chimes);
