#pragma once
#include "Engine/Core/Color.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Core/Vec3.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Tween/AnimationCurve.h"
#include <limits>
namespace ZelmLib::Motion {

class Patrol : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    Patrol();
    void OnCreate() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    float T() const { return t; }

    Engine::Color GizmosColor{0, 0, 1, 1};
    Engine::Handle<Engine::Rigidbody2D> rb;
    /// World point. Left unset (by the scene file and by code before creation), it becomes the
    /// object's own position + (1, 0, 0) when the component is created.
    Engine::Vec3 destination{kUnset, kUnset, kUnset};
    float speed = 0.1f;
    Engine::AnimationCurve progression;
    bool randomStartingPoint = false;

private:
    static constexpr float kUnset = std::numeric_limits<float>::quiet_NaN();
    Engine::Vec3 initialPosition;
    float t = 0;
};

} // namespace ZelmLib::Motion
