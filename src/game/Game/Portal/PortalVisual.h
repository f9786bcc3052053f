#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Vec3.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Render/SpriteRenderer.h"

/// The portal's pulse: an attack, a hold and a release on the look's scale. A capture or launch
/// during a pulse only prolongs the hold.
class PortalVisual : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnFrame() override;

    void Capture() { ScaleVisual(captureScale); }
    void Launch() { ScaleVisual(launchScale); }
    void ScaleVisual(Engine::Vec3 target);
    void SetIdleScale();

    bool Idle() const { return idle; }
    float CountdownToIdle() const { return countdownToIdle; }

    Engine::Handle<Engine::SpriteRenderer> visual;
    Engine::AssetRef<Engine::Sprite> visualLeft;
    Engine::AssetRef<Engine::Sprite> visualRight;
    Engine::Vec3 captureScale{1.2f, 0.85f, 1};
    Engine::Vec3 launchScale{0.85f, 1.2f, 1};
    float scaleAttack = 0.1f;
    float scaleSustain = 0.2f;
    float scaleRelease = 0.3f;
    bool idle = true;
    float countdownToIdle = -1;
};
