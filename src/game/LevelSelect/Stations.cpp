/*
 * Builds the row of entries when created and answers lookups by index or level. OnCreate measures
 * the spacing, initialises the placed first entry, clones it for the further walkthrough items and
 * puts the bonus entry after them. Each entry receives its starting state from OriginalStateOf,
 * which relies on facts LevelSelect must already hold.
 */
#include "LevelSelect/Stations.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Scenes/SceneLoader.h"
#include "LevelSelect/BonusEntry.h"
#include "LevelSelect/Entry.h"
#include "LevelSelect/LevelSelect.h"

KELO_REGISTER_TYPE(Stations);

void Stations::Reflect(Engine::Archive& ar) {
    ar("levelSelect", levelSelect);
    ar("firstEntry", firstEntry);
    ar("nextEntryAnchor", nextEntryAnchor);
    ar("bonusEntry", bonusEntry);
    ar("levelSpacing", levelSpacing);
}

// With the first entry at x 2 and a spacing of 3, index 2 lies at x 8; y and z stay those of the
// first entry.
Engine::Vec3 Stations::EntryPosition(int i) const {
    Engine::Vec3 p = firstEntry ? firstEntry->transform().Position() : Engine::Vec3{};
    p.x += levelSpacing * static_cast<float>(i);
    return p;
}

// A last loaded level whose state changed reports its former state, one just made accessible
// reports Pending, and others report their current state. The last loaded level is tested first,
// so that case wins if both apply.
LevelSO::State Stations::OriginalStateOf(const LevelSO* level) const {
    if (!level) return LevelSO::State::Pending;
    LevelSelect* ls = levelSelect.Get();
    if (ls && level == ls->LastLoadedLevel())
        return ls->LastLoadedLevelStateChanged() ? ls->LastLoadedLevelOriginalState() : level->GetState();
    if (ls && level == ls->LevelMadeAccessible()) return LevelSO::State::Pending;
    return level->GetState();
}

void Stations::OnCreate() {
    entries.clear();
    if (!firstEntry) return;
    if (nextEntryAnchor) {
        levelSpacing = nextEntryAnchor->Position().x - firstEntry->transform().Position().x;
        nextEntryAnchor->gameObject().SetActive(false);
    }
    GameConfigSO* config = levelSelect ? levelSelect->GetGameConfig() : nullptr;
    const int n = config ? static_cast<int>(config->walkthrough.size()) : 0;
    for (int i = 0; i < n; ++i) {
        const auto& item = config->walkthrough[static_cast<size_t>(i)];
        Entry* entry = firstEntry.Get();
        if (i > 0) {
            // Copies of the first entry after it was initialised; each copy is initialised anew.
            Engine::GameObject* copy = Engine::SceneLoader::Clone(firstEntry->gameObject(), &transform());
            entry = copy ? copy->GetComponent<Entry>() : nullptr;
            if (!entry) continue;
            copy->transform().SetPosition(EntryPosition(i));
            copy->transform().SetRotation(Engine::Quaternion{});
        }
        entry->Initialize(i, item.levelDef.Get(), OriginalStateOf(item.levelDef.Get()), this);
        entries.emplace_back(entry);
    }
    if (!bonusEntry) return;
    LevelSO* bonus = config ? config->bonusLevel.Get() : nullptr;
    if (!bonus) {
        // No bonus level configured: the map has no bonus entry at all.
        bonusEntry->gameObject().SetActive(false);
        return;
    }
    // Walkthrough items take 0 to n - 1, so with 5 items the bonus lies 5 spacings along and gets
    // index 5.
    bonusEntry->transform().SetPosition(EntryPosition(n));
    bonusEntry->Initialize(n, bonus, OriginalStateOf(bonus), this);
    entries.emplace_back(bonusEntry.Get());
}

Entry* Stations::GetEntryByIndex(int i) const {
    // Callers may step past either end and get null.
    if (i < 0 || i >= Count()) return nullptr;
    return entries[static_cast<size_t>(i)].Get();
}

Entry* Stations::GetEntryByLevel(const LevelSO* levelDef) const {
    // Without this, a null argument would match an entry that has no level.
    if (!levelDef) return nullptr;
    for (const auto& e : entries)
        if (e && e->LevelDef() == levelDef) return e.Get();
    return nullptr;
}
