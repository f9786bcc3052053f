/*
 * Declares a behaviour that drives a rigid body to and fro along x, with its settings and the
 * state it keeps between frames.
 */
#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Core/Vec3.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Reflection/Archive.h"
namespace ZelmLib::Motion {

class BumAround : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void PickDestination();
    float Destination() const { return destination; }

    Engine::Handle<Engine::Rigidbody2D> rb;
    // Full width of the band, so destinations lie within half of it on either side of the start.
    float spread = 10;
    float force = 1;
    bool randomizeAwakePosition = true;
    float minDestinationDistance = 3;

private:
    Engine::Vec3 initialPosition;
    float destination = 0;
    // Side at the last pick: 1 for right, -1 otherwise, and 0 before the first pick.
    int lastOrientationToDestination = 0;
    int SideOfDestination() const;
};

} // namespace ZelmLib::Motion
