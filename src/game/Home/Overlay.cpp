/*
 * Fades an image in and out by its alpha and switches it off while it is not shown. OnCreate must
 * run first, as it finds the image and stores the colour that Show fades to.
 */
#include "Home/Overlay.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"

KELO_REGISTER_TYPE_AS(Home::Overlay, "Overlay").Op("Show", &Home::Overlay::Show).Op("Hide", &Home::Overlay::Hide);

namespace Home {

void Overlay::Reflect(Engine::Archive& ar) { ar("overlay", overlay); }

void Overlay::OnCreate() {
    if (!overlay) overlay.Reset(gameObject().GetComponent<Engine::Image>());
    if (!overlay) return;
    initialOverlayColor = overlay->Color();
    overlay->SetEnabled(false);
}

void Overlay::Show() {
    if (!overlay) return;
    // A Hide still fading would switch the image off at its end, so it is killed first.
    Engine::Tweens::Kill(overlay.Get());
    overlay->SetEnabled(true);
    Engine::Color c = initialOverlayColor;
    c.a = 0;
    overlay->SetColor(c);
    Engine::Tweens::ColorTo(*overlay, initialOverlayColor, 0.25f).SetEase(Engine::Ease::OutCubic);
}

void Overlay::Hide() {
    if (!overlay) return;
    Engine::Tweens::Kill(overlay.Get());
    // The callback holds a handle, as the image may be gone when the fade ends.
    Engine::Handle<Engine::Image> image = overlay;
    Engine::Tweens::Fade(*overlay, 0.f, 0.25f).SetEase(Engine::Ease::InOutCubic).OnComplete([image] {
        if (Engine::Image* i = image.Get()) i->SetEnabled(false);
    });
}

} // namespace Home
