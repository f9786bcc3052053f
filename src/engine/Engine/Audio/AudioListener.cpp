/*
 * Forwards the static volume calls to the single audio engine, which does the clamping, so all
 * listeners share one value.
 */
#include "Engine/Audio/AudioListener.h"
#include "Engine/Audio/AudioEngine.h"
#include "Engine/Reflection/TypeRegistry.h"

namespace Engine {

KELO_REGISTER_TYPE(AudioListener);

float AudioListener::Volume() { return AudioEngine::Get().MasterVolume(); }
void AudioListener::SetVolume(float volume) { AudioEngine::Get().SetMasterVolume(volume); }

} // namespace Engine
