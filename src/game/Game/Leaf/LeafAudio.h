/*
 * Declares the leaf's sound component, with its clip sets, its periods and the shared play times.
 */
#pragma once
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "ZelmLib/Music/AudioClipSet.h"

/// Burn and respawn sounds, rate-limited across all leaves; the source object is active only while
/// it plays.
class LeafAudio : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnPhysicsStep() override;

    void PlayBurn();
    void PlayRespawn();

    static float BurnLastPlayed() { return burnLastPlayed_; }
    static float RespawnLastPlayed() { return respawnLastPlayed_; }
    // The static times outlive any single leaf. If the clock started again from 0 with a stamp of
    // 100 left over, sounds would stay blocked until after 100.25.
    static void ResetShared() { burnLastPlayed_ = respawnLastPlayed_ = -1; }

    Engine::Handle<Engine::AudioSource> audioSource;
    ZelmLib::AudioClipSet burnClipSet;
    float minBurnPlayPeriod = 0.25f;
    ZelmLib::AudioClipSet respawnClipSet;
    float minRespawnPlayPeriod = 0.25f;
    // Time at which the source's object is switched off; -1 means nothing is scheduled.
    float audioSourceDisableTime = -1;

private:
    void Play(Engine::AudioClip* clip);
    static inline float burnLastPlayed_ = -1;
    static inline float respawnLastPlayed_ = -1;
};
