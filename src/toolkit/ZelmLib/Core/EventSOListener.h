#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/CallbackList.h"
#include "ZelmLib/Core/EventSO.h"

namespace ZelmLib::Core {

/// Hears a channel while enabled and answers with an authored callback list.
class EventSOListener : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override {
        ar("eventDef", eventDef);
        ar("response", response);
    }
    void OnEnable() override;
    void OnDisable() override;
    void OnEventRaised();

    Engine::AssetRef<EventSO> eventDef;
    Engine::CallbackList response;
};

} // namespace ZelmLib::Core
