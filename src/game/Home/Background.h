#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Tween/Ease.h"
#include "ZelmLib/Core/EventSO.h"

namespace Home {

/// The home screen's backdrop: dives in (grows) when the screen moves on.
class Background : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
    void DiveIn();

    Engine::AssetRef<ZelmLib::Core::EventSO> proceed;
    float diveInTargetScale = 1.5f;
    float diveInDuration = 1.5f;
    Engine::Ease diveInEase = Engine::Ease::InCubic;
};

} // namespace Home
