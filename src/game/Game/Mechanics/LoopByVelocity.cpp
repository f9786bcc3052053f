/*
 * Maps a speed to volume and pitch through two clamped linear ramps, then applies both to a source
 * and plays or pauses it to match.
 */
#include "Game/Mechanics/LoopByVelocity.h"
#include <algorithm>

namespace {
float Clamp01(float x) { return std::clamp(x, 0.f, 1.f); }
} // namespace

float LoopByVelocity::Level(float v) const {
    // With limits 5 and 75, a speed of 40 gives 35 / 70 = 0.5. The limits must differ, since their
    // difference is the divisor.
    return Clamp01((v - minAudioVelocity) / (defaultAudioVelocity - minAudioVelocity));
}

float LoopByVelocity::PitchAt(float v) const {
    return minPitch + (maxPitch - minPitch) * Clamp01((v - minVelocity) / (maxVelocity - minVelocity));
}

void LoopByVelocity::Apply(Engine::AudioSource& source, float v, float volumeScale) const {
    float volume = volumeScale * Level(v);
    source.SetVolume(volume);
    source.SetPitch(PitchAt(v));
    // Comparing with exact zero works because the clamp returns exactly 0 at or below the minimum.
    if (volume != 0.f) {
        if (!source.IsPlaying()) {
            if (source.IsPaused())
                source.UnPause();
            else
                source.Play();
        }
    } else if (source.IsPlaying()) {
        source.Pause();
    }
}
