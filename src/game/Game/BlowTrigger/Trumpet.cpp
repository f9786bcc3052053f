/*
 * Answers each accepted blow with one sound and one animator trigger, setting the active flag
 * itself so that a staying stream does not retrigger it.
 */
#include "Game/BlowTrigger/Trumpet.h"
#include "Engine/Reflection/TypeRegistry.h"

using namespace Engine;

void Trumpet::Reflect(Archive& ar) {
    AudioTrigger::Reflect(ar);
    ar("anim", anim);
    ar("playAnimTrigger", playAnimTrigger);
}

void Trumpet::Trigger() {
    SetIsActive(true);
    PlayAudio(playback);
    if (anim) anim->SetTrigger(playAnimTrigger);
}

KELO_REGISTER_TYPE(Trumpet);
