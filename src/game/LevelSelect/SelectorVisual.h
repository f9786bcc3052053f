/*
 * Presents the selector through a sprite renderer, an animator and dust particles, each optional.
 * The entrance is started by a call to Release, while walking and leaving follow the shared
 * events.
 */
#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Vec3.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/Animator.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Render/SpriteRenderer.h"
#include "ZelmLib/Core/EventSO.h"
#include "ZelmLib/Variables/IntSO.h"
#include <functional>
#include <string>

/// Kelo's look on the map: the drop onto the station, walking, facing and the jump out.
class SelectorVisual : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void GetReadyForEntryRelease();
    // onLandedAndReady runs once the drop completes, not on return, and may be empty.
    void Release(std::function<void()> onLandedAndReady);
    void Leave();
    void PlayDustCloud();
    bool ReceiveEvent(const std::string& name, const std::string& arg) override;

    Engine::Handle<Engine::SpriteRenderer> spriteRenderer;
    Engine::Handle<Engine::Animator> animator;
    Engine::Handle<Engine::ParticleSystem> dustParticles;
    // Height above the resting place, in local units, from which the drop starts and to which
    // Leave rises.
    float releaseLeaveOffsetY = 3.14f;
    float releasePreDelay = 0.25f;
    float releaseDuration = 0.5f;
    // Animator flag held true from the start of the drop until landing.
    std::string releasedAnimBool = "Released";
    std::string walkingAnimBool = "Walking";
    float leaveDuration = 0.5f;
    std::string leavingAnimTrigger = "Leaving";
    Engine::AssetRef<ZelmLib::Core::EventSO> selectorMoveInitiated;
    Engine::AssetRef<ZelmLib::Core::EventSO> selectorMoveCompleted;
    Engine::AssetRef<ZelmLib::Core::EventSO> levelSelectionConfirmed;
    Engine::AssetRef<ZelmLib::Variables::IntSO> selectorMoveDirection;
    // Written in OnCreate and not reflected, so Release and Leave need OnCreate to have run.
    Engine::Vec3 initialLocalPosition;

private:
    void OnMoveInitiated();
    void OnMoveCompleted();
    void OnSelectionConfirmed();
    void SetBool(const std::string& name, bool v);
};
