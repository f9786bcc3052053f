#pragma once
#include "Engine/Assets/DataAsset.h"
#include "Engine/Audio/AudioClip.h"
#include <vector>

namespace ZelmLib::Music {

/// The music clips, indexed by MusicTrack value.
class MusicTracklistSO : public Engine::DataAsset {
public:
    static constexpr int tracklistEnumLineNumber = 6;
    /// Every track name but None.
    static constexpr int AudioClipsToDefine = 9;

    void Reflect(Engine::Archive& ar) override { ar("tracks", tracks); }
    /// Editor aid: trims or pads the list to exactly AudioClipsToDefine entries.
    void ReinitializeTracklist() { tracks.resize(AudioClipsToDefine); }

    std::vector<Engine::AssetRef<Engine::AudioClip>> tracks;
};

} // namespace ZelmLib::Music
