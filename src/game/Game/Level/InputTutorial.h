#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/UI/Image.h"
#include "ZelmLib/Core/EventSO.h"

/// The "how to steer" hint: fades in a moment after the level starts and goes away after Kelo's
/// first move. The hint is a sprite in the world, or an image on the HUD canvas (`image`).
class InputTutorial : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;

    void Show();
    void Hide();
    void HideImmediate();
    bool Dismissed() const { return dismissed; }

    Engine::AssetRef<ZelmLib::Core::EventSO> playerFirstMovement;
    Engine::Handle<Engine::SpriteRenderer> visual;
    Engine::Handle<Engine::Image> image;
    float showDelay = 1;
    float hideDelay = 1;

private:
    void OnPlayerFirstMovement();
    template <class F> void ForEachVisual(F&& f);

    bool dismissed = false;
};
