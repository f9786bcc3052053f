/*
 * Sets up one station from its level and the state that level had before, then shows the
 * difference through the status sprite, the confetti and the bottom marker. Initialize fills the
 * fields that the queries read, and the level select is reached only through stations_. Before
 * Initialize, a station therefore has no level select and is not selectable.
 */
#include "LevelSelect/Entry.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Scenes/SceneLoader.h"
#include "LevelSelect/EntryBottomMarker.h"
#include "LevelSelect/EntryStatus.h"
#include "LevelSelect/EntryVisual.h"
#include "LevelSelect/LevelSelect.h"
#include "LevelSelect/Stations.h"

KELO_REGISTER_TYPE(Entry)
    .Op("VisualizeCharacterRelease", &Entry::VisualizeCharacterRelease)
    .Op("VisualizeCharacterLeave", &Entry::VisualizeCharacterLeave);

void Entry::Reflect(Engine::Archive& ar) {
    ar("visual", visual);
    ar("status", status);
    ar("bottomMarker", bottomMarker);
    ar("confettiPrefab", confettiPrefab);
    ar("confettiAnchor", confettiAnchor);
}

LevelSelect* Entry::GetLevelSelect() const { return stations_ ? stations_->GetLevelSelect() : nullptr; }

float Entry::HorizontalPosition() const { return transform().Position().x; }

bool Entry::IsLastLevel() const {
    LevelSelect* ls = GetLevelSelect();
    GameConfigSO* config = ls ? ls->GetGameConfig() : nullptr;
    return levelDef_ && config && config->LastLevel() == levelDef_;
}

// The fields are stored before anything is shown, because IsLastLevel and the bottom marker read
// them back through this entry.
void Entry::Initialize(int index, LevelSO* levelDef, LevelSO::State originalState, Stations* stations) {
    index_ = index;
    levelDef_ = levelDef;
    stations_.Reset(stations);
    originalState_ = originalState;
    // A snapshot: if the level's state changes later, this entry shows the old one until it is
    // initialized again.
    state_ = levelDef ? levelDef->GetState() : LevelSO::State::Pending;
    gameObject().SetName(Engine::Format("{0} ({1})", "Entry", levelDef ? levelDef->levelId : std::string()));
    if (IsLastLevel() && visual) visual->SetLastLevelOverrides();
    if (status) {
        // A level that went from Accessible to Finished gets SwitchState with both states; an
        // unchanged one just has its sprite set.
        if (originalState_ == state_)
            status->UpdateSprite(state_, false);
        else
            status->SwitchState(originalState_, state_);
    }
    // Only on the visit right after the last level was first finished.
    if (IsLastLevel() && originalState_ == LevelSO::State::Accessible &&
        (state_ == LevelSO::State::Finished || state_ == LevelSO::State::Completed) && !confettiPrefab.empty()) {
        // Without an anchor the confetti appears at the station itself.
        Engine::Transform* anchor = confettiAnchor ? confettiAnchor.Get() : &transform();
        if (Engine::GameObject* confetti = Engine::SceneLoader::Instantiate(confettiPrefab)) {
            confetti->transform().SetPosition(anchor->Position());
            confetti->transform().SetRotation(Engine::Quaternion{});
        }
    }
    if (bottomMarker) {
        // Initialize goes first, since SetState finds the level and config through the parent
        // stored there. IsJustOpened is virtual, so a BonusEntry answers by its own rule.
        bottomMarker->Initialize(this, index_);
        bottomMarker->SetState(state_, IsJustOpened());
    }
}

// Pending to Accessible counts as just opened; Pending straight to Finished does not.
bool Entry::IsJustOpened() const {
    return state_ == LevelSO::State::Accessible && originalState_ == LevelSO::State::Pending;
}
bool Entry::IsSelectable() const { return levelDef_ && state_ != LevelSO::State::Pending; }
bool Entry::IsEnterable() const { return IsSelectable(); }

void Entry::VisualizeCharacterRelease() {
    if (visual) visual->TriggerCharacterRelease();
}
void Entry::VisualizeCharacterLeave() {
    if (visual) visual->TriggerCharacterLeave();
}
