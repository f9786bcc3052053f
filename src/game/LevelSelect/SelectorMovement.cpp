/*
 * Moves the selector's transform along x, at once with WarpTo or as a tween with MoveTo. MoveTo
 * publishes the direction, raises the initiated event, and raises the completed event when the
 * tween ends; the visual and the arrows follow those events. WarpTo raises neither.
 */
#include "LevelSelect/SelectorMovement.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"
#include "LevelSelect/LevelSelect.h"
#include "LevelSelect/Selector.h"
#include "LevelSelect/SelectorVisual.h"
#include "ZelmLib/CommonSound/CommonSound.h"

KELO_REGISTER_TYPE(SelectorMovement);

void SelectorMovement::Reflect(Engine::Archive& ar) {
    ar("parentSelector", parentSelector);
    ar("moveDuration", moveDuration);
    ar("moveEase", moveEase);
    ar("sprintEase", sprintEase);
    ar("selectorMoveInitiated", selectorMoveInitiated);
    ar("selectorMoveDirection", selectorMoveDirection);
    ar("selectorMoveCompleted", selectorMoveCompleted);
    ar("selectorMovementAudioSource", selectorMovementAudioSource);
}

void SelectorMovement::OnCreate() {
    Selector* s = parentSelector.Get();
    LevelSelect* ls = s ? s->GetLevelSelect() : nullptr;
    SoundDatabaseSO* db = ls ? ls->GetSoundDatabase() : nullptr;
    if (db && selectorMovementAudioSource) selectorMovementAudioSource->SetClip(db->selectorMovement.Get());
}

void SelectorMovement::WarpTo(float x) {
    Engine::Transform& t = parentSelector ? parentSelector->transform() : transform();
    Engine::Vec3 p = t.Position();
    t.SetPosition({x, p.y, p.z});
}

void SelectorMovement::MoveTo(float x) {
    Selector* s = parentSelector.Get();
    Engine::Transform& t = s ? s->transform() : transform();
    Engine::Ease ease = moveEase;
    // Tested before the initiated event is raised, so its listeners can't affect the choice
    // between walk and sprint.
    if (s && s->IsMoving) {
        ease = sprintEase;
        LevelSelect* ls = s->GetLevelSelect();
        SoundDatabaseSO* db = ls ? ls->GetSoundDatabase() : nullptr;
        if (db) ZelmLib::CommonSound::CommonSound::PlayFX(db->selectorMovementSprint.Get());
        if (s->Visual()) s->Visual()->PlayDustCloud();
    }
    lastEase_ = ease;
    // Must be set before the event below, because SelectorVisual reads it there to flip the
    // sprite. From x 5 a target of 3 gives -1; an equal x gives 1.
    if (selectorMoveDirection) selectorMoveDirection->SetValue(x < t.Position().x ? -1 : 1);
    if (selectorMoveInitiated) selectorMoveInitiated->Raise();
    if (selectorMovementAudioSource) selectorMovementAudioSource->Play();
    // Stopped, not completed: only the last walk raises its completion.
    Engine::Tweens::Kill(&t);
    // The callback keeps its own reference to the event and doesn't touch this component, which
    // may be gone when the tween ends.
    Engine::AssetRef<ZelmLib::Core::EventSO> completed = selectorMoveCompleted;
    Engine::Tweens::MoveX(t, x, moveDuration).SetEase(ease).OnComplete([completed] {
        if (completed) completed->Raise();
    });
}
