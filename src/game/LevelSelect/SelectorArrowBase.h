/*
 * Gives the arrows a common show and hide cycle driven by the selector's events, and leaves to
 * subclasses the choice of when a completed move calls for an arrow.
 */
#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Sequences/Sequence.h"
#include "ZelmLib/Core/EventSO.h"
#include "ZelmLib/Motion/SpriteSwitch.h"

class Selector;

/// A hint arrow over Kelo that unrolls sideways; hidden whenever he moves or confirms.
class SelectorArrowBase : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void Show();
    void ShowDelayed(float delay);
    void Hide();
    void HideImmediate();
    bool Visible() const;

    Engine::Handle<Engine::SpriteRenderer> visual;
    Engine::Handle<ZelmLib::Motion::SpriteSwitch> spriteSwitch;
    Engine::Handle<Selector> parentSelector;
    Engine::AssetRef<ZelmLib::Core::EventSO> selectorMoveInitiated;
    Engine::AssetRef<ZelmLib::Core::EventSO> selectorMoveCompleted;
    Engine::AssetRef<ZelmLib::Core::EventSO> levelSelectionConfirmed;
    // Seconds the subclasses pass to ShowDelayed after a completed move.
    float arrowDelay = 1;

protected:
    // Runs when selectorMoveCompleted is raised; the start of a move hides the arrow, so an
    // override only has to decide on showing it.
    virtual void OnMoveCompleted() = 0;

private:
    Engine::Sequence Delayed(float delay);
};
