/*
 * Describes how a leaf looks: a list of colour choices to pick from, the one picked, and the
 * renderers and particles that show it. The picked colour is shared, as the burn particles take
 * its darker shade and other components can read it through AssignedLeafColor. Before AssignColor
 * has picked, that is a default entry with white colours and no sprite.
 */
#pragma once
#include "Engine/Core/Color.h"
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Sequences/Sequence.h"
#include <string>
#include <vector>

/// The leaf's look: its colour, the burn and frost looks, and its sorting.
class LeafVisual : public Engine::Behaviour {
public:
    // One choice of look: the sprite to show, its matching colour, and the darker shade used to
    // tint the burn particles.
    struct LeafColor {
        Engine::AssetRef<Engine::Sprite> sprite;
        Engine::Color color = Engine::Color::White();
        Engine::Color colorDarker = Engine::Color::White();
        void Reflect(Engine::Archive& ar) {
            ar("sprite", sprite);
            ar("color", color);
            ar("colorDarker", colorDarker);
        }
    };

    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override { Initialize(); }

    void Initialize();
    void AssignColor();
    void RememberInitialSorting();
    void OverrideSorting(const std::string& layerName, int layerOrder);
    void RestoreSorting(float preDelay);
    void SetFrozenVisual();
    void RestoreDefrostVisual();
    void PopIn();
    /// The burn look; the burn-and-respawn sequence waits for it.
    Engine::Sequence BurnSequence();

    const LeafColor& AssignedLeafColor() const { return leafColor; }

    std::vector<LeafColor> colors;
    Engine::Handle<Engine::SpriteRenderer> spriteRenderer;
    Engine::Handle<Engine::ParticleSystem> burnParticles;
    // Seconds from the start of BurnSequence to its end; the shrink of the sprite happens within
    // this time.
    float burnPeriodToRespawn = 1;
    Engine::Handle<Engine::SpriteRenderer> frozenVisualRenderer;

private:
    Engine::Sequence RestoreSortingLater(float preDelay);
    bool initialized_ = false;
    LeafColor leafColor;
    // Filled by RememberInitialSorting and written back by RestoreSorting.
    std::string initialSortingLayer;
    int initialSortingLayerOrder = 0;
};
