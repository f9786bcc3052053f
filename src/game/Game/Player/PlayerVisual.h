/*
 * Declares the component that copies movement state onto a sprite renderer and an animator, either
 * of which may be missing.
 */
#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/Animator.h"
#include "Engine/Render/SpriteRenderer.h"
#include <string>

class PlayerMovement;

/// Kelo's sprite side: flip and the four animator parameters follow the movement.
class PlayerVisual : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void UpdateVisualState();
    // False means either unflipped or no renderer at all.
    bool RendererFlipX() const { return spriteRenderer && spriteRenderer->FlipX(); }
    // Sets the flip directly, but it lasts only until the next UpdateVisualState derives it from
    // the orientation again.
    void RendererFlippedX(bool flippedVisual) {
        if (spriteRenderer) spriteRenderer->SetFlipX(flippedVisual);
    }

    Engine::Handle<Engine::SpriteRenderer> spriteRenderer;
    Engine::Handle<Engine::Animator> animator;
    // These names must match the parameters in the animator; Reflect exposes them, so stored data
    // can replace the defaults.
    std::string groundedAnimParam = "Grounded";
    std::string risingAnimParam = "Rising";
    std::string fallingAnimParam = "Falling";
    std::string horizontalMovementAnimParam = "HorizontalMovement";

private:
    Engine::Handle<PlayerMovement> playerMovement;
};
