/*
 * Declares the disc as a sprite, two text mesh handles and a particle system, with separate calls
 * to show it at once or to introduce it. The introduction is a sequence, and its handle is a
 * member so that a run can be reached after the call that started it.
 */
#pragma once
#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Render/TextMesh.h"
#include "Engine/Sequences/Sequence.h"
#include "Flow/SoundDatabaseSO.h"
#include <string>

/// The disc with the level's number.
class EntryBottomMarkerVertex : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void SetLabel(const std::string& s);
    void Hide();
    void ShowImmediate();
    void Introduce();
    void RecenterLabelForCharOne();
    bool Shown() const;

    Engine::AssetRef<SoundDatabaseSO> soundDatabase;
    Engine::Handle<Engine::SpriteRenderer> visual;
    Engine::Handle<Engine::TextMesh> labelMesh;
    Engine::Handle<Engine::TextMesh> labelRenderer;
    Engine::Handle<Engine::ParticleSystem> popParticles;
    Engine::Vec2 labelOneOffset;
    float preDelay = 2.5f;
    /// Kept in the data; the pop plays the sound database's clip.
    Engine::AssetRef<Engine::AudioClip> introduceClip;

private:
    // The result is a coroutine to pass to StartSequence, as EntryStatus does with its own
    // sequences.
    Engine::Sequence IntroduceSequence();
    void SetShown(bool shown);
    Engine::SequenceHandle introduce_;
};
