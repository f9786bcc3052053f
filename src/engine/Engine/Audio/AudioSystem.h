#pragma once
#include "Engine/Core/WorldSystem.h"

namespace Engine {

class World;

/// Advances the world's sounds once per frame, after the late stage (tweens have set volumes by then).
/// Audio runs on unscaled time: a slowed or paused game does not slow its sound.
class AudioSystem : public WorldSystem {
public:
    explicit AudioSystem(World& world) : world_(world) {}
    int Order() const override { return 100; }
    void LateFrame() override;

private:
    World& world_;
};

} // namespace Engine
