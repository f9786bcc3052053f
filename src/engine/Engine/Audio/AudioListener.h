#pragma once
#include "Engine/Core/Component.h"

namespace Engine {

/// The ear of the scene (usually on the camera). Sounds are not placed in space, so it carries no
/// state of its own; the master volume lives here as the game expects it.
class AudioListener : public Behaviour {
public:
    /// Master volume 0..1 for every sound.
    static float Volume();
    static void SetVolume(float volume);
};

} // namespace Engine
