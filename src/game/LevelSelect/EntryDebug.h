#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/UI/Text.h"
#include "Flow/LevelSO.h"

class Entry;

/// The testers' hidden panel of an entry: finish, complete or open its level and restart the map.
class EntryDebug : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnFirstFrame() override;
    void ShowDebugCanvas();
    void SetFinished();
    void SetCompleted();
    void SetAccessible();
    LevelSO* LevelDef() const;
    LevelSO* NextLevel() const;

    Engine::Handle<Entry> parentEntry;
    Engine::Handle<Engine::GameObject> canvas;
    Engine::Handle<Engine::Text> levelIdLabel;

private:
    void Finish(bool completed);
};
