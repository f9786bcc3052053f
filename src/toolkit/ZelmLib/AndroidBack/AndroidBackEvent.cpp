/*
 * Polls the back button each frame and either sends the app to the background or invokes the
 * configured event.
 */
#include "ZelmLib/AndroidBack/AndroidBackEvent.h"
#include "Engine/Platform/Platform.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(ZelmLib::AndroidBack::AndroidBackEvent, "AndroidBackEvent")
    .Op("InvokeEventAction", &ZelmLib::AndroidBack::AndroidBackEvent::InvokeEventAction);

namespace ZelmLib::AndroidBack {

void AndroidBackEvent::Reflect(Engine::Archive& ar) {
    ar("escOnAnyPlatform", escOnAnyPlatform);
    ar("shiftEscInEditor", shiftEscInEditor);
    ar("justExitTheApp", justExitTheApp);
    ar("onAndroidBackButtonDown", onAndroidBackButtonDown);
}

void AndroidBackEvent::OnFrame() {
    // Off mobile platforms a press counts only when escOnAnyPlatform is set.
    if (Engine::Platform::BackButtonPressed() && (Engine::Platform::Mobile() || escOnAnyPlatform)) InvokeEventAction();
}

// Also registered as an operation, so it can run without a button press and skips the platform
// test.
void AndroidBackEvent::InvokeEventAction() {
    if (justExitTheApp)
        Engine::Platform::SendToBackground();
    else
        onAndroidBackButtonDown.Invoke();
}

} // namespace ZelmLib::AndroidBack
