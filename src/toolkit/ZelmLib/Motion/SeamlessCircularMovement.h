/*
 * Declares a behaviour that scrolls a child and its two clones in a loop.
 */
#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Core/Vec3.h"
#include "Engine/Reflection/Archive.h"
namespace ZelmLib::Motion {

class SeamlessCircularMovement : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    // The numeric values serve as the sign of the movement in OnFrame, so they must stay -1 and 1.
    enum class Direction { Left = -1, Right = 1 };
    void OnCreate() override;
    void OnFrame() override;

    Direction direction = Direction::Left;
    float speed = 0.25f;
    float cloneDistance = 1;
    Engine::Handle<Engine::Transform> children[3];
};

} // namespace ZelmLib::Motion
