/*
 * Declares a behaviour that cycles an object's scale through two curves.
 */
#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Core/Vec3.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Tween/AnimationCurve.h"
namespace ZelmLib::Motion {

class ScaleCycle : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnFrame() override;

    // Cycles per second: the phase runs from 0 to 1, so 0.5 takes two seconds.
    float speed = 1;
    Engine::Vec2 scaleFactor{2, 2};
    Engine::AnimationCurve progressionX;
    Engine::AnimationCurve progressionY;

private:
    Engine::Vec3 initialLocalScale;
    float time = 0;
};

} // namespace ZelmLib::Motion
