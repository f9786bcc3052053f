#pragma once
#include <cstdint>

namespace Engine {

class AudioClip;
class AudioSource;

/// One sound in flight on a source: its clip or one of its one-shots. The engine's voice pool
/// gives it a device voice while there is one to give; without one it plays on silently, so its
/// position and end are the same either way.
struct AudioPlayback {
    AudioSource* source = nullptr;
    const AudioClip* clip = nullptr;
    double time = 0;       // seconds into the clip
    float volumeScale = 1; // one-shot scale on top of the source's volume
    bool oneShot = false;
    bool active = false; // playing: neither stopped nor paused
    bool paused = false;
    int64_t startFrame = -1; // frame it (re)started in: that frame does not advance it
    uint64_t startSeq = 0;   // start order, for "oldest yields"
    int voice = -1;          // device voice, -1 while virtual
};

} // namespace Engine
