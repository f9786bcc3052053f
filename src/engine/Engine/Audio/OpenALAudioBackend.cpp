/*
 * Plays clips through OpenAL with one source per voice, so a voice number is an index into
 * sources_ and must stay below VoiceCapacity. Open builds the device, context and sources in that
 * order, and the destructor takes them down in reverse. Start fetches the clip's buffer through
 * BufferFor, which uploads the samples on first use and keeps them until ReleaseClip or
 * destruction.
 */
#include "Engine/Audio/OpenALAudioBackend.h"
#include "Engine/Audio/AudioClip.h"
#include <AL/al.h>
#include <AL/alc.h>
#include <algorithm>

#ifndef ALC_CONNECTED
#define ALC_CONNECTED 0x313
#endif

namespace Engine {

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::Open(int maxVoices, std::string& error) {
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (!dev) {
        error = "no audio output device";
        return nullptr;
    }
    ALCcontext* ctx = alcCreateContext(dev, nullptr);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        error = "cannot create an audio context";
        return nullptr;
    }
    // From here the object owns the device and context, so the early return below for no sources
    // frees both through the destructor.
    std::unique_ptr<OpenALAudioBackend> b(new OpenALAudioBackend());
    b->device_ = dev;
    b->context_ = ctx;
    b->canDetectDisconnect_ = alcIsExtensionPresent(dev, "ALC_EXT_disconnect") == ALC_TRUE;
    // Take as many sources as the device gives, up to the cap; that is the voice count.
    alGetError();
    // Errors were cleared just above, so a stale one cannot end this loop early. If maxVoices is
    // 32 and the 17th request fails, the backend keeps 16 voices.
    for (int i = 0; i < maxVoices; ++i) {
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) break;
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0, 0, 0);
        b->sources_.push_back(s);
    }
    if (b->sources_.empty()) {
        error = "the audio device gives no voices";
        return nullptr;
    }
    return b;
}

OpenALAudioBackend::~OpenALAudioBackend() {
    // Sources go before buffers because OpenAL refuses to delete a buffer still attached to a
    // source, and both need the context to be current.
    if (!sources_.empty()) {
        for (auto s : sources_) alSourceStop(s);
        alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    }
    for (auto& [clip, buf] : buffers_) alDeleteBuffers(1, &buf);
    alcMakeContextCurrent(nullptr);
    if (context_) alcDestroyContext(static_cast<ALCcontext*>(context_));
    if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

// Buffers are keyed by the clip's address, not its contents. ReleaseClip must therefore run before
// a clip's memory is reused, or a new clip at that address would play the old samples.
unsigned OpenALAudioBackend::BufferFor(const AudioClip& clip) {
    auto it = buffers_.find(&clip);
    if (it != buffers_.end()) return it->second;
    ALuint buf = 0;
    alGenBuffers(1, &buf);
    ALenum format = clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // OpenAL refuses empty buffers; an empty clip plays one silent frame.
    static const int16_t silence[2] = {0, 0};
    const void* data = clip.Data().empty() ? silence : clip.Data().data();
    ALsizei bytes = clip.Data().empty() ? static_cast<ALsizei>(sizeof(int16_t) * clip.Channels())
                                        : static_cast<ALsizei>(clip.Data().size() * sizeof(int16_t));
    alBufferData(buf, format, data, bytes, clip.Frequency());
    buffers_[&clip] = buf;
    return buf;
}

void OpenALAudioBackend::Start(int voice, const AudioClip& clip, double offset, bool loop, float gain, float pitch) {
    ALuint s = sources_[voice];
    // OpenAL rejects a buffer change on a playing source, so a reused voice is stopped first.
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(BufferFor(clip)));
    alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(s, AL_GAIN, gain);
    // Zero or negative pitch becomes 0.01, keeping the value positive as OpenAL requires.
    alSourcef(s, AL_PITCH, std::clamp(pitch, 0.01f, 10.f));
    alSourcef(s, AL_SEC_OFFSET, static_cast<float>(offset));
    alSourcePlay(s);
}

void OpenALAudioBackend::Stop(int voice) {
    ALuint s = sources_[voice];
    alSourceStop(s);
    // Detaching the buffer lets ReleaseClip delete it later.
    alSourcei(s, AL_BUFFER, 0);
}

void OpenALAudioBackend::Set(int voice, float gain, float pitch, bool loop) {
    ALuint s = sources_[voice];
    alSourcef(s, AL_GAIN, gain);
    alSourcef(s, AL_PITCH, std::clamp(pitch, 0.01f, 10.f));
    alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenALAudioBackend::Seek(int voice, double offset) {
    alSourcef(sources_[voice], AL_SEC_OFFSET, static_cast<float>(offset));
}

void OpenALAudioBackend::SetMasterGain(float gain) { alListenerf(AL_GAIN, gain); }

bool OpenALAudioBackend::Healthy() {
    if (!canDetectDisconnect_) return true;
    // Starts as connected, so a query that writes nothing does not count as a lost device.
    ALCint connected = 1;
    alcGetIntegerv(static_cast<ALCdevice*>(device_), ALC_CONNECTED, 1, &connected);
    return connected != 0;
}

void OpenALAudioBackend::ReleaseClip(const AudioClip& clip) {
    auto it = buffers_.find(&clip);
    if (it == buffers_.end()) return;
    alDeleteBuffers(1, &it->second);
    buffers_.erase(it);
}

bool OpenALAudioBackend::VoicePlaying(int voice) const {
    ALint state = AL_STOPPED;
    alGetSourcei(sources_[voice], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

double OpenALAudioBackend::VoiceOffset(int voice) const {
    ALfloat off = 0;
    alGetSourcef(sources_[voice], AL_SEC_OFFSET, &off);
    return off;
}

} // namespace Engine
