#pragma once
#include "Engine/Audio/AudioBackend.h"
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

/// Output through OpenAL Soft on the default device. Sources are created once; clips become
/// buffers the first time they play. Sounds are not spatialised (sources sit on the listener).
class OpenALAudioBackend : public AudioBackend {
public:
    /// Opens the default device; null with a reason when there is none.
    static std::unique_ptr<OpenALAudioBackend> Open(int maxVoices, std::string& error);
    ~OpenALAudioBackend() override;

    std::string Name() const override { return "openal"; }
    int VoiceCapacity() const override { return static_cast<int>(sources_.size()); }
    void Start(int voice, const AudioClip& clip, double offset, bool loop, float gain, float pitch) override;
    void Stop(int voice) override;
    void Set(int voice, float gain, float pitch, bool loop) override;
    void Seek(int voice, double offset) override;
    void SetMasterGain(float gain) override;
    bool Healthy() override;
    void ReleaseClip(const AudioClip& clip) override;
    bool VoicePlaying(int voice) const override;
    /// Device offset of a voice in seconds (tests compare it with the logical position).
    double VoiceOffset(int voice) const;

private:
    OpenALAudioBackend() = default;
    unsigned BufferFor(const AudioClip& clip);

    void* device_ = nullptr;  // ALCdevice*
    void* context_ = nullptr; // ALCcontext*
    bool canDetectDisconnect_ = false;
    std::vector<unsigned> sources_;
    std::unordered_map<const AudioClip*, unsigned> buffers_;
};

} // namespace Engine
