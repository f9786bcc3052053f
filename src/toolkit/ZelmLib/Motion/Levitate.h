/*
 * Declares a behaviour that bobs an object about a base position.
 */
#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Core/Vec3.h"
#include "Engine/Reflection/Archive.h"

namespace ZelmLib::Motion {

class Levitate : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    // Needed after moving the object, since OnFrame otherwise puts it back around the old base.
    void SetInitialPositionToCurrent();

    // In radians per second: at 5 a full swing takes about 1.26 s.
    float speed = 5;
    float amplitude = 0.1f;
    // Not normalised, so its length multiplies the amplitude.
    Engine::Vec3 direction{0, 1, 0};
    bool randomizeOnEnable = false;

private:
    float rad = 0;
    Engine::Vec3 initialLocalPosition;
};

} // namespace ZelmLib::Motion
