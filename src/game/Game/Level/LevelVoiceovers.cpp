/*
 * Plays a welcoming line when the level-loaded event is raised. The handler takes the definition
 * from the linked level and starts a sequence that waits for the definition's own delay before
 * playing.
 */
#include "Game/Level/LevelVoiceovers.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Game/Level/Level.h"
#include "ZelmLib/CommonSound/CommonSound.h"

KELO_REGISTER_TYPE(LevelVoiceovers).Op("OnLevelLoaded", &LevelVoiceovers::OnLevelLoaded);

void LevelVoiceovers::Reflect(Engine::Archive& ar) {
    ar("level", level);
    ar("levelLoaded", levelLoaded);
}

void LevelVoiceovers::OnEnable() {
    if (levelLoaded) levelLoaded->RegisterAction(this, "LevelVoiceovers.OnLevelLoaded", [this] { OnLevelLoaded(); });
}

void LevelVoiceovers::OnDisable() {
    if (levelLoaded) levelLoaded->UnregisterAction(this, "LevelVoiceovers.OnLevelLoaded");
}

void LevelVoiceovers::OnLevelLoaded() {
    if (level) StartSequence(PlayWelcomingVoiceover(level->LevelDef()));
}

Engine::Sequence LevelVoiceovers::PlayWelcomingVoiceover(LevelSO* levelDef) {
    // A missing definition or an empty set ends the sequence before the wait, so Random is not
    // asked to pick from nothing.
    if (!levelDef || ZelmLib::IsNullOrEmpty(&levelDef->welcomingVOSet)) co_return;
    co_await Engine::WaitSeconds{levelDef->welcomingVODelay};
    ZelmLib::CommonSound::CommonSound::PlayVO(levelDef->welcomingVOSet.Random(true));
}
