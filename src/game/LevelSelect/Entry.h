#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/Archive.h"
#include "Flow/LevelSO.h"
#include <string>

class EntryBottomMarker;
class EntryStatus;
class EntryVisual;
class LevelSelect;
class Stations;

/// One station of the map, standing for one level. It shows the level's state before the last
/// level played (its original state) and replays the change to the current state.
class Entry : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;

    virtual void Initialize(int index, LevelSO* levelDef, LevelSO::State originalState, Stations* stations);
    virtual bool IsJustOpened() const;
    virtual bool IsSelectable() const;
    virtual bool IsEnterable() const;

    void VisualizeCharacterRelease();
    void VisualizeCharacterLeave();

    LevelSelect* GetLevelSelect() const;
    Stations* GetStations() const { return stations_.Get(); }
    float HorizontalPosition() const;
    int Index() const { return index_; }
    LevelSO* LevelDef() const { return levelDef_; }
    LevelSO::State CurrentState() const { return state_; }
    LevelSO::State OriginalState() const { return originalState_; }
    EntryVisual* Visual() const { return visual.Get(); }
    EntryStatus* Status() const { return status.Get(); }
    EntryBottomMarker* BottomMarker() const { return bottomMarker.Get(); }
    bool IsLastLevel() const;

    Engine::Handle<EntryVisual> visual;
    Engine::Handle<EntryStatus> status;
    Engine::Handle<EntryBottomMarker> bottomMarker;
    /// Object template shown when the last level is finished for the first time ("" for none).
    std::string confettiPrefab;
    Engine::Handle<Engine::Transform> confettiAnchor;

protected:
    int index_ = -1;
    LevelSO* levelDef_ = nullptr;
    Engine::Handle<Stations> stations_;
    LevelSO::State state_ = LevelSO::State::Pending;
    LevelSO::State originalState_ = LevelSO::State::Pending;
};
