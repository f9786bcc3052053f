/*
 * Forwards the audio stage of each frame to the shared AudioEngine, skipping other stages.
 */
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Audio/AudioEngine.h"
#include "Engine/Core/Time.h"

namespace Engine {

void AudioSystem::RunStage(FrameStage stage) {
    if (stage == FrameStage::Audio) AudioEngine::Get().Update(&world_, Time::UnscaledDeltaTime());
}

} // namespace Engine
