#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Sequences/Sequence.h"
#include "Flow/LevelSO.h"
#include "ZelmLib/Core/EventSO.h"

class Level;

/// Greets the player with one of the level's welcoming lines shortly after the level starts.
class LevelVoiceovers : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLevelLoaded();

    Engine::Handle<Level> level;
    Engine::AssetRef<ZelmLib::Core::EventSO> levelLoaded;

private:
    Engine::Sequence PlayWelcomingVoiceover(LevelSO* levelDef);
};
