#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/Archive.h"
#include "Flow/LevelSO.h"
#include <vector>

class BonusEntry;
class Entry;
class LevelSelect;

/// The row of entries: the first entry placed in the scene serves walkthrough item 0 and is copied
/// for every further item, one spacing apart; the bonus entry comes last.
class Stations : public Engine::Behaviour {
public:
    /// After the controller, whose facts the row reads, and after the placed entries' own parts:
    /// their animators start over when enabled, which would drop a trigger the replay has set.
    static constexpr int executionOrder = 100;

    Stations() { SetExecutionOrder(executionOrder); }
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;

    Entry* GetEntryByIndex(int i) const;
    Entry* GetEntryByLevel(const LevelSO* levelDef) const;
    Entry* FirstEntry() const { return GetEntryByIndex(0); }
    float LevelEntrySpacing() const { return levelSpacing; }
    LevelSelect* GetLevelSelect() const { return levelSelect.Get(); }
    int Count() const { return static_cast<int>(entries.size()); }
    /// The state an entry shows before it animates to the level's current state.
    LevelSO::State OriginalStateOf(const LevelSO* level) const;
    Engine::Vec3 EntryPosition(int i) const;

    Engine::Handle<LevelSelect> levelSelect;
    Engine::Handle<Entry> firstEntry;
    Engine::Handle<Engine::Transform> nextEntryAnchor;
    Engine::Handle<BonusEntry> bonusEntry;
    float levelSpacing = 0;

private:
    std::vector<Engine::Handle<Entry>> entries;
};
