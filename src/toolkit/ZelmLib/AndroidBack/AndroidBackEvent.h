#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/CallbackList.h"

namespace ZelmLib::AndroidBack {

/// The platform back button (Engine::Platform::BackButtonPressed: Escape on desktop): acts on mobile
/// builds, elsewhere only when escOnAnyPlatform is set.
class AndroidBackEvent : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnFrame() override;
    void InvokeEventAction();

    bool escOnAnyPlatform = false;
    bool shiftEscInEditor = true;
    bool justExitTheApp = false;
    /// Authored entries, then code handlers (AddListener) in the order they were added.
    Engine::CallbackList onAndroidBackButtonDown;
};

} // namespace ZelmLib::AndroidBack
