/*
 * Declares a late-frame behaviour that refers to two transforms through handles and exposes a
 * per-axis ratio and a smoothing value as tunable fields, while two private vectors hold an
 * initial local position and an initial offset.
 */
#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Core/Vec3.h"
#include "Engine/Reflection/Archive.h"
namespace ZelmLib::Motion {

class ParallaxOffset : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnLateFrame() override;
    void WarpToCurrentOffset();
    Engine::Vec3 CurrentOffset() const;

    Engine::Handle<Engine::Transform> origin;
    Engine::Handle<Engine::Transform> target;
    Engine::Vec2 ratio{0.05f, 0.05f};
    float smoothing = 20;

private:
    Engine::Vec3 initialLocalPos;
    Engine::Vec3 initialOriginTargetOffset;
};

} // namespace ZelmLib::Motion
