#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Sequences/Sequence.h"
#include "Engine/UI/CanvasGroup.h"
#include "ZelmLib/Core/EventSO.h"
#include <vector>

namespace Intermezzos {

/// A text block that fades in at its moment of the story (fading out those it replaces) and fades
/// out when the scene is left.
class DelayedText : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void DelayedShow();
    void Hide();
    float Alpha() const { return canvasGroup ? canvasGroup->Alpha() : 0.f; }

    Engine::AssetRef<ZelmLib::Core::EventSO> proceed;
    float delay = 1;
    float attack = 1;
    float release = 1;
    std::vector<Engine::Handle<DelayedText>> hideAnotherOnShow;
    Engine::Handle<Engine::CanvasGroup> canvasGroup;

private:
    Engine::Sequence Show();
    Engine::SequenceHandle show_;
};

} // namespace Intermezzos
