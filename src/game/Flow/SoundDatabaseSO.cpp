/*
 * Registers the sound asset's type and ties each of its audio fields to an archive key of the same
 * name.
 */
#include "Flow/SoundDatabaseSO.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE(SoundDatabaseSO);

// The keys must match the names used in the stored asset; a renamed key would no longer find its
// entry.
void SoundDatabaseSO::Reflect(Engine::Archive& ar) {
    ar("uiClick", uiClick);
    ar("uiClickWindy", uiClickWindy);
    ar("playerGrounded", playerGrounded);
    ar("playerStomp", playerStomp);
    ar("playerBlowerSet", playerBlowerSet);
    ar("collectionMinFinished", collectionMinFinished);
    ar("collectionCompleted", collectionCompleted);
    ar("pitCompostFlush", pitCompostFlush);
    ar("levelFinishedPlayerLeaving", levelFinishedPlayerLeaving);
    ar("entryStatusChange", entryStatusChange);
    ar("newLevelIntroduced", newLevelIntroduced);
    ar("selectorReleased", selectorReleased);
    ar("selectorMovement", selectorMovement);
    ar("selectorMovementSprint", selectorMovementSprint);
    ar("selectorLeaving", selectorLeaving);
}
