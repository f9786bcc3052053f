/*
 * Declares a behaviour that steps a sprite through a list of colours.
 */
#pragma once
#include "Engine/Core/Color.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Core/Vec3.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Sequences/Sequence.h"
#include <vector>
namespace ZelmLib::Motion {

class SpriteColor : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void TriggerAnimation();

    float stepDuration = 0.15f;
    // With an untouched first entry, the default blinks between the sprite's own colour and red.
    std::vector<Engine::Color> steps{Engine::Color::White(), Engine::Color{1, 0, 0, 1}};
    bool playOnAwake = true;

private:
    Engine::Sequence Cycle();
    // Kept outside the sequence, so a newly started cycle continues from here.
    size_t step = 0;
};

} // namespace ZelmLib::Motion
