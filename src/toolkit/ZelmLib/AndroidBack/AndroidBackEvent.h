#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/CallbackList.h"

namespace ZelmLib::AndroidBack {

/// The platform back button (Escape): acts on Android, elsewhere only when escOnAnyPlatform is set.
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

    /// The Android build's flag (tests switch it).
    static inline bool AndroidPlatform = false;
};

} // namespace ZelmLib::AndroidBack
