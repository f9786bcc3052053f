/*
 * Keeps an animator bool true from Trigger until Release, while stopOnRelease decides whether the
 * sound is cut off with it or left playing.
 */
#include "Game/BlowTrigger/Bottle.h"
#include "Engine/Reflection/TypeRegistry.h"

using namespace Engine;

void Bottle::Reflect(Archive& ar) {
    AudioTrigger::Reflect(ar);
    ar("anim", anim);
    ar("playAnimParam", playAnimParam);
}

void Bottle::Trigger() {
    AudioTrigger::Trigger();
    if (anim) anim->SetBool(playAnimParam, true);
}

void Bottle::Release() {
    SetIsActive(false);
    if (stopOnRelease) StopAudio();
    if (anim) anim->SetBool(playAnimParam, false);
}

KELO_REGISTER_TYPE(Bottle);
