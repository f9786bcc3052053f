/*
 * Declares a behaviour that offsets an object's local position along x and y.
 */
#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Core/Vec3.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Tween/AnimationCurve.h"
namespace ZelmLib::Motion {

class Shift : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnFrame() override;

    // Multiplies the curve value per axis, so a curve peaking at 1 moves the object by at most 0.5
    // here.
    Engine::Vec2 range{0.5f, 0.5f};
    Engine::AnimationCurve progression;
    Engine::Vec2 speed{1, 1};

private:
    Engine::Vec3 initialLocalPosition;
    Engine::Vec2 time;
};

} // namespace ZelmLib::Motion
