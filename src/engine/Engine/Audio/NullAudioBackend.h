#pragma once
#include "Engine/Audio/AudioBackend.h"
#include <vector>

namespace Engine {

/// Output that plays nothing: headless runs, tests, and no or lost device. The pool still hands out
/// its voices, so stealing and positions behave as with a device.
class NullAudioBackend : public AudioBackend {
public:
    explicit NullAudioBackend(int voices = 32) : playing_(voices > 0 ? voices : 1, false) {}
    std::string Name() const override { return "null"; }
    int VoiceCapacity() const override { return static_cast<int>(playing_.size()); }
    void Start(int voice, const AudioClip&, double, bool, float, float) override {
        playing_[voice] = true;
        ++starts_;
    }
    void Stop(int voice) override { playing_[voice] = false; }
    void Set(int, float, float, bool) override {}
    void Seek(int, double) override {}
    void SetMasterGain(float) override {}
    bool VoicePlaying(int voice) const override { return playing_[voice]; }
    int Starts() const { return starts_; }

private:
    std::vector<bool> playing_;
    int starts_ = 0;
};

} // namespace Engine
