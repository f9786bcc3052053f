#pragma once
#include "Engine/Audio/AudioClip.h"
#include "ZelmLib/Music/VariationSet.h"

namespace ZelmLib {

/// A set of alternative clips (footsteps, greetings, pops).
class AudioClipSet : public VariationSet<Engine::AssetRef<Engine::AudioClip>> {
public:
    AudioClipSet() = default;
    explicit AudioClipSet(const std::vector<Engine::AudioClip*>& clips) {
        for (auto* c : clips) items.emplace_back(c);
    }
    /// A random clip, or null for an empty set.
    Engine::AudioClip* Random(bool excludeLastPick = true) {
        return VariationSet<Engine::AssetRef<Engine::AudioClip>>::Random(excludeLastPick).Get();
    }
};

} // namespace ZelmLib
