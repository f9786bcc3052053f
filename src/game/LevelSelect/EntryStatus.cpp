/*
 * Shows one of four sprites for a level's state and can animate the change from one to another.
 * SwitchState runs a sequence that sets the old symbol, waits and then sets the new one through
 * UpdateSprite, which in turn starts the alert sequence. Each of the two sequences has its own
 * handle, so a new run stops the previous run of the same kind first.
 */
#include "LevelSelect/EntryStatus.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"
#include "ZelmLib/CommonSound/CommonSound.h"

KELO_REGISTER_TYPE(EntryStatus);

void EntryStatus::Reflect(Engine::Archive& ar) {
    ar("soundDatabase", soundDatabase);
    ar("spriteRenderer", spriteRenderer);
    ar("symbolPending", symbolPending);
    ar("symbolAccessible", symbolAccessible);
    ar("symbolFinished", symbolFinished);
    ar("symbolCompleted", symbolCompleted);
    ar("switchStateDelay", switchStateDelay);
}

Engine::Sprite* EntryStatus::SymbolFor(LevelSO::State state) const {
    switch (state) {
    case LevelSO::State::Pending: return symbolPending.Get();
    case LevelSO::State::Accessible: return symbolAccessible.Get();
    case LevelSO::State::Finished: return symbolFinished.Get();
    case LevelSO::State::Completed: return symbolCompleted.Get();
    }
    // Reached only if state holds none of the four values; UpdateSprite then sets a null sprite.
    return nullptr;
}

void EntryStatus::UpdateSprite(LevelSO::State state, bool withVisualAlert) {
    if (!spriteRenderer) return;
    // Read before SetSprite overwrites it, because the alert depends on comparing old and new. Two
    // states that share one sprite therefore cause no alert.
    Engine::Sprite* before = spriteRenderer->GetSprite();
    Engine::Sprite* now = SymbolFor(state);
    spriteRenderer->SetSprite(now);
    if (withVisualAlert && now != before) {
        StopSequence(alert_);
        alert_ = StartSequence(AlertSequence());
    }
}

void EntryStatus::SwitchState(LevelSO::State originalState, LevelSO::State newState) {
    Engine::Log::Info(Engine::Format("SwitchState {0}->{1}", ToString(originalState), ToString(newState)));
    StopSequence(switch_);
    switch_ = StartSequence(SwitchSequence(originalState, newState));
}

Engine::Sequence EntryStatus::SwitchSequence(LevelSO::State originalState, LevelSO::State newState) {
    // Set without an alert, so that the later update has the original symbol to compare with,
    // whatever was shown before.
    UpdateSprite(originalState, false);
    co_await Engine::WaitSeconds{switchStateDelay};
    UpdateSprite(newState, true);
}

Engine::Sequence EntryStatus::AlertSequence() {
    Engine::Transform& symbol = spriteRenderer ? spriteRenderer->transform() : transform();
    // Removes tweens left on this transform by an interrupted alert, which would otherwise go on
    // driving the same scale and rotation.
    Engine::Tweens::Kill(&symbol);
    Engine::Tweens::Scale(symbol, 1.15f, 0.25f).SetEase(Engine::Ease::OutCubic);
    co_await Engine::WaitSeconds{0.25f};
    if (soundDatabase) ZelmLib::CommonSound::CommonSound::PlayFX(soundDatabase->entryStatusChange.Get());
    Engine::Tweens::PunchRotation(symbol, {0, 0, 20}, 0.5f, 6, 1);
    co_await Engine::WaitSeconds{0.5f};
    // The symbol grows until 0.25 s, is punched until 0.75 s and shrinks back until 1 s. This last
    // tween is not awaited, so the sequence itself ends at 0.75 s.
    Engine::Tweens::Scale(symbol, 1.f, 0.25f).SetEase(Engine::Ease::OutCubic);
}
