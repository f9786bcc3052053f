/*
 * Describes a level as a data asset: fixed settings in fields, and progress looked up in GameState
 * on each call. The state queries all go through GetState, so they reflect a newly loaded or reset
 * save at once.
 */
#pragma once
#include "Engine/Assets/DataAsset.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Render/Sprite.h"
#include "ZelmLib/Music/AudioClipSet.h"
#include "ZelmLib/Music/MusicTrack.h"
#include <string>

/// One level: its id (also its scene name and progress key) and how it starts.
class LevelSO : public Engine::DataAsset {
public:
    // These numbers are written to the save, so changing them alters the meaning of existing
    // records. Completed must stay the highest, as the reader uses it as the upper limit.
    enum class State : int { Pending = 0, Accessible = 1, Finished = 2, Completed = 3 };
    enum class Weather : int { Fair = 0, Snowy = 1, Rainy = 2, Foggy = 3 };
    static constexpr float SafeVerticalSize = 35;

    void Reflect(Engine::Archive& ar) override;

    // Progress state, kept by GameState under levelId.
    State GetState() const;
    void SetState(State state);
    bool HasLevelBecomeAccessible() const { return GetState() != State::Pending; }
    bool HasBeenFinished() const { return GetState() == State::Finished || GetState() == State::Completed; }
    bool HasBeenCompleted() const { return GetState() == State::Completed; }

    // Changing an id cuts the level off from progress saved under the old one.
    std::string levelId;
    std::string story;
    bool accessibleInitialGameState = false;
    bool disableCameraFraming = false;
    Engine::AssetRef<Engine::Sprite> backgroundVisual;
    Engine::AssetRef<Engine::Sprite> groundVisual;
    Weather weather = Weather::Fair;
    float verticalSize = 33;
    float pitHorizontalOffset = 0;
    Engine::AssetRef<Engine::AudioClip> ambience;
    ZelmLib::Music::MusicTrack musicTrack = ZelmLib::Music::MusicTrack::None;
    ZelmLib::AudioClipSet welcomingVOSet;
    float welcomingVODelay = 1.5f;
};

const char* ToString(LevelSO::State state);
