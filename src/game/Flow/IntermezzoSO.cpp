/*
 * Lists the intermezzo's asset fields for the archive and passes its state to GameState, which
 * stores it under intermezzoId. The asset itself never holds progress.
 */
#include "Flow/IntermezzoSO.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Flow/GameState.h"

KELO_REGISTER_TYPE(IntermezzoSO);

void IntermezzoSO::Reflect(Engine::Archive& ar) {
    ar("intermezzoId", intermezzoId);
    ar("story", story);
    ar("ambience", ambience);
    ar("musicTrack", musicTrack);
    ar("fadeMusicWhenLeaving", fadeMusicWhenLeaving);
    ar("voiceover", voiceover);
    ar("voiceoverDelay", voiceoverDelay);
}

IntermezzoSO::State IntermezzoSO::GetState() const { return GameState::GetIntermezzoState(this); }
void IntermezzoSO::SetState(State state) { GameState::SetIntermezzoState(this, state); }
