/*
 * Holds the state that the selector's parts share and the handles through which they reach each
 * other and LevelSelect. SelectorController tests the flags before it acts on input and writes
 * CurrentIndex, SelectorMovement reads IsMoving to choose between a walk and a sprint, and the
 * arrows read CurrentIndex when a move completes.
 */
#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Sequences/Sequence.h"
#include "ZelmLib/Core/EventSO.h"

class Entry;
class LevelSelect;
class SelectorController;
class SelectorMovement;
class SelectorVisual;

/// Kelo on the map: which entry he stands on (or walks to) and whether he may move or confirm.
class Selector : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void Introduce(Entry* entry, float preDelay, bool openingNewLevel);
    void SelectionConfirmed(Entry* entry);
    void IntroductionCompleted();
    // Stores the index only; walking there takes a separate SelectorMovement::MoveTo.
    void SelectionChanged(int newIndex) { CurrentIndex = newIndex; }

    LevelSelect* GetLevelSelect() const { return levelSelect.Get(); }
    SelectorVisual* Visual() const { return visual.Get(); }
    SelectorController* Controller() const { return controller.Get(); }
    SelectorMovement* Movement() const { return movement.Get(); }

    Engine::Handle<LevelSelect> levelSelect;
    Engine::Handle<SelectorVisual> visual;
    Engine::Handle<SelectorMovement> movement;
    Engine::Handle<SelectorController> controller;
    Engine::AssetRef<ZelmLib::Core::EventSO> selectorMoveInitiated;
    Engine::AssetRef<ZelmLib::Core::EventSO> selectorMoveCompleted;
    Engine::AssetRef<ZelmLib::Core::EventSO> levelSelectionConfirmed;
    float inputDelayWhenOpeningNextLevel = 5;
    float inputDelayOnRelease = 1.5f;
    float introduceAudioDelay = 0.25f;

    // Run-time state, read and written by the selector's parts.
    int CurrentIndex = -1;
    // Blocks both walking and confirming while true, so input starts out locked.
    bool InitialInputDelayed = true;
    // Blocks confirming but not walking: a move begun while this is true becomes a sprint.
    bool IsMoving = true;
    bool LevelSelectionConfirmed = false;

private:
    Engine::Sequence InputHold(float delay);
    Engine::Sequence Introduction(float preDelay);
    Engine::Sequence ReleaseSound();
};
