/*
 * Declares a behaviour that keeps an object at an offset from a target.
 */
#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Core/Vec3.h"
#include "Engine/Reflection/Archive.h"
namespace ZelmLib::Motion {

class Follow : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnLateFrame() override;
    void SetCurrentPositionAsRelative();

    Engine::Handle<Engine::GameObject> target;
    // Holds x at its value from OnCreate while y and z still follow.
    bool freezeHorizontalAxis = false;

private:
    // Added to the target's position; stays unused while there is no target.
    Engine::Vec3 relPosition;
    Engine::Vec3 initialPosition;
};

} // namespace ZelmLib::Motion
