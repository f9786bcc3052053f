#pragma once
#include "Engine/Core/WorldSystem.h"

namespace Engine {

class World;

/// Advances the world's sounds once per frame, after the camera rig (FrameStage::Audio: tweens
/// have set volumes and the listener has moved by then).
/// Audio runs on unscaled time: a slowed or paused game does not slow its sound.
class AudioSystem : public WorldSystem {
public:
    explicit AudioSystem(World& world) : world_(world) {}
    void RunStage(FrameStage stage) override;

private:
    World& world_;
};

} // namespace Engine
