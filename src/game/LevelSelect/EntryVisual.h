/*
 * Declares the component through which other map code changes a station's look without touching
 * its animator or sprite renderer.
 */
#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/Animator.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Render/SpriteRenderer.h"
#include <string>

/// The station sprite and its animations.
class EntryVisual : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void TriggerCharacterRelease() { Trigger(releaseAnimTrigger); }
    void TriggerCharacterLeave() { Trigger(leaveAnimTrigger); }
    void TriggerEntryIntroduction() { Trigger(introduceAnimTrigger); }
    void SetLastLevelOverrides();

    Engine::Handle<Engine::SpriteRenderer> spriteRenderer;
    Engine::Handle<Engine::Animator> animator;
    // The three names are defaults that Reflect exposes to the data; each must match a trigger in
    // the assigned animator.
    std::string releaseAnimTrigger = "Release";
    std::string leaveAnimTrigger = "Leave";
    std::string introduceAnimTrigger = "Introduce";
    // May stay unset, in which case SetLastLevelOverrides keeps the current sprite.
    Engine::AssetRef<Engine::Sprite> lastLevelSprite;

private:
    void Trigger(const std::string& name);
};
