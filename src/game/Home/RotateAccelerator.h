#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "ZelmLib/Core/EventSO.h"
#include "ZelmLib/Motion/Rotate.h"

namespace Home {

/// Once the home screen moves on, its turning decoration spins faster every physics step.
class RotateAccelerator : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPhysicsStep() override;
    void Trigger() { active = true; }

    Engine::AssetRef<ZelmLib::Core::EventSO> proceed;
    Engine::Handle<ZelmLib::Motion::Rotate> rotate;
    float speedMultiplier = 1.001f;
    bool active = false;
};

} // namespace Home
