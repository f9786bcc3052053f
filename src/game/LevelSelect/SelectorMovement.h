#pragma once
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Tween/Ease.h"
#include "ZelmLib/Core/EventSO.h"
#include "ZelmLib/Variables/IntSO.h"

class Selector;

/// Walks the selector along the row; a walk started during a walk is a sprint.
class SelectorMovement : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void WarpTo(float x);
    void MoveTo(float x);
    /// The ease of the walk under way (or of the last one).
    Engine::Ease LastEase() const { return lastEase_; }

    Engine::Handle<Selector> parentSelector;
    float moveDuration = 0.6f;
    Engine::Ease moveEase = Engine::Ease::InOutSine;
    Engine::Ease sprintEase = Engine::Ease::OutSine;
    Engine::AssetRef<ZelmLib::Core::EventSO> selectorMoveInitiated;
    Engine::AssetRef<ZelmLib::Variables::IntSO> selectorMoveDirection;
    Engine::AssetRef<ZelmLib::Core::EventSO> selectorMoveCompleted;
    Engine::Handle<Engine::AudioSource> selectorMovementAudioSource;

private:
    Engine::Ease lastEase_ = Engine::Ease::Unset;
};
