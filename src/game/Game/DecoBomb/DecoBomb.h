#pragma once
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Physics2D/HingeJoint2D.h"
#include "Engine/Sequences/Sequence.h"
#include "Game/Hanging/HangingDecoBase.h"

class DecoBombStringVisual;
class DecoBombBall;
class DecoBombIncinerator;

/// A hanging decoration with a glass bauble on a string: the bauble drops when Kelo bumps it,
/// bursts where it lands and burns the leaves there; a new one grows after respawnDuration.
class DecoBomb : public HangingDecoBase {
public:
    void Reflect(Engine::Archive& ar) override;

    /// True while the ball hangs; cleared when it drops, so a second contact (a chain landing in the
    /// same step, say) cannot drop it again; set once it has regrown.
    bool ReadyForRelease() const { return readyForRelease; }
    /// The ball has left its string: sound, joint off, string folded.
    void OnBallReleaseTriggered();
    /// The ball has burst: sound, leaves burned, regrowth after respawnDuration.
    void OnBallImpact();
    void Respawn();

    Engine::Handle<DecoBombStringVisual> stringVisual;
    Engine::Handle<DecoBombBall> ball;
    Engine::Handle<DecoBombIncinerator> incinerator;
    Engine::Handle<Engine::HingeJoint2D> ballJoint;
    float respawnDuration = 3;
    Engine::Handle<Engine::AudioSource> audioSource;
    Engine::AssetRef<Engine::AudioClip> releaseClip;
    Engine::AssetRef<Engine::AudioClip> crashClip;

private:
    Engine::Sequence RespawnLater();
    bool readyForRelease = true;
};
