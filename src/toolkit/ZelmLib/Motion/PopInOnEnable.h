/*
 * Declares a behaviour that plays a scale-in tween on enable and cancels it on disable.
 */
#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Core/Vec3.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Sequences/Sequence.h"
#include "Engine/Tween/Ease.h"
namespace ZelmLib::Motion {

class PopInOnEnable : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;

    Engine::Ease ease = Engine::Ease::OutBack;
    // A fraction of the captured scale, not an absolute one: 0.9 on a scale of 2 starts at 1.8.
    float startScale = 0.9f;
    float duration = 0.25f;
    float preDelay = 0;

private:
    Engine::Sequence Delayed();
    void PopIn();
    bool captured_ = false;
    Engine::Vec3 initialLocalScale;
    Engine::SequenceHandle delay_;
};

} // namespace ZelmLib::Motion
