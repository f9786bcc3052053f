#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Sequences/Sequence.h"
#include "Flow/LevelSO.h"
#include "Flow/SoundDatabaseSO.h"

/// The status symbol over a station: padlock, open ring, green leaf or gold leaf.
class EntryStatus : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void SetState(LevelSO::State state) { UpdateSprite(state, false); }
    /// Shows the original symbol, then after switchStateDelay the new one with the alert.
    void SwitchState(LevelSO::State originalState, LevelSO::State newState);
    void UpdateSprite(LevelSO::State state, bool withVisualAlert);
    Engine::Sprite* SymbolFor(LevelSO::State state) const;
    bool Alerting() const { return static_cast<bool>(alert_); }

    Engine::AssetRef<SoundDatabaseSO> soundDatabase;
    Engine::Handle<Engine::SpriteRenderer> spriteRenderer;
    Engine::AssetRef<Engine::Sprite> symbolPending;
    Engine::AssetRef<Engine::Sprite> symbolAccessible;
    Engine::AssetRef<Engine::Sprite> symbolFinished;
    Engine::AssetRef<Engine::Sprite> symbolCompleted;
    float switchStateDelay = 0;

private:
    Engine::Sequence SwitchSequence(LevelSO::State originalState, LevelSO::State newState);
    Engine::Sequence AlertSequence();
    Engine::SequenceHandle switch_;
    Engine::SequenceHandle alert_;
};
