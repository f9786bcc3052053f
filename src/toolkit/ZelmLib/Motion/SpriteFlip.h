/*
 * Declares a behaviour that flips a sprite at intervals.
 */
#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Core/Vec3.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Sequences/Sequence.h"
namespace ZelmLib::Motion {

class SpriteFlip : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnFirstFrame() override;

    // Seconds between flips, so a larger value flips less often; 0.5 gives two per second.
    float frequency = 1;

private:
    Engine::Sequence Flip();
};

} // namespace ZelmLib::Motion
