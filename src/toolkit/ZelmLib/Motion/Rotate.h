/*
 * Declares a constant-rate rotation behaviour.
 */
#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Core/Vec3.h"
#include "Engine/Reflection/Archive.h"

namespace ZelmLib::Motion {

class Rotate : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    enum class Space { World = 0, Self = 1 };
    void OnFrame() override;

    Space space = Space::World;
    // A rate per second, since OnFrame multiplies it by the frame time; the default turns around
    // z.
    Engine::Vec3 rotationVector{0, 0, 10};
};

} // namespace ZelmLib::Motion
