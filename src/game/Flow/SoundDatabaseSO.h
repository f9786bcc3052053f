/*
 * Declares a data asset that is a plain bundle of audio references, with no behaviour of its own
 * beyond exposing them to the archive.
 */
#pragma once
#include "Engine/Assets/DataAsset.h"
#include "Engine/Audio/AudioClip.h"
#include "ZelmLib/Music/AudioClipSet.h"

/// The shared clips that many scenes play.
class SoundDatabaseSO : public Engine::DataAsset {
public:
    // A field added below needs its own line in Reflect as well, or the archive does not see it
    // and it stays empty after loading.
    void Reflect(Engine::Archive& ar) override;

    Engine::AssetRef<Engine::AudioClip> uiClick;
    Engine::AssetRef<Engine::AudioClip> uiClickWindy;
    Engine::AssetRef<Engine::AudioClip> playerGrounded;
    Engine::AssetRef<Engine::AudioClip> playerStomp;
    // A clip set held by value, unlike the single clip references around it.
    ZelmLib::AudioClipSet playerBlowerSet;
    Engine::AssetRef<Engine::AudioClip> collectionMinFinished;
    Engine::AssetRef<Engine::AudioClip> collectionCompleted;
    Engine::AssetRef<Engine::AudioClip> pitCompostFlush;
    Engine::AssetRef<Engine::AudioClip> levelFinishedPlayerLeaving;
    Engine::AssetRef<Engine::AudioClip> entryStatusChange;
    Engine::AssetRef<Engine::AudioClip> newLevelIntroduced;
    Engine::AssetRef<Engine::AudioClip> selectorReleased;
    Engine::AssetRef<Engine::AudioClip> selectorMovement;
    Engine::AssetRef<Engine::AudioClip> selectorMovementSprint;
    Engine::AssetRef<Engine::AudioClip> selectorLeaving;
};
