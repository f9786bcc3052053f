/*
 * Covers or uncovers the screen by animating an overlay's alpha in sequences that count unscaled
 * time. FadeIn and FadeOut first call ResetFader, which stops the running fade, drops its callback
 * and hides the overlay, so two fades do not drive it together. The new fade sets ongoing_, and
 * its sequence clears it at the end. OnCreate looks up the overlay if none is assigned, registers
 * with the manager and leaves the screen covered or clear as setOpaqueOnAwake says.
 */
#include "ZelmLib/ScreenFader/ScreenFader.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Mathf.h"
#include "Engine/Core/Time.h"
#include "Engine/Reflection/TypeRegistry.h"
#include <stdexcept>

// FadeIn and FadeOut are overloaded, so the casts pick the forms without arguments.
KELO_REGISTER_TYPE_AS(ZelmLib::ScreenFader::ScreenFader, "ScreenFader")
    .Op("FadeIn",
        static_cast<void (ZelmLib::ScreenFader::ScreenFader::*)()>(&ZelmLib::ScreenFader::ScreenFader::FadeIn))
    .Op("FadeOut",
        static_cast<void (ZelmLib::ScreenFader::ScreenFader::*)()>(&ZelmLib::ScreenFader::ScreenFader::FadeOut))
    .Op("FadeInFromWhite", &ZelmLib::ScreenFader::ScreenFader::FadeInFromWhite)
    .Op("ResetFader", &ZelmLib::ScreenFader::ScreenFader::ResetFader);

namespace ZelmLib::ScreenFader {

using Engine::Color;

ScreenFader::Overlay ScreenFader::Overlay::FromTransform(Engine::Transform& t) {
    Overlay o;
    o.spriteRenderer.Reset(t.gameObject().GetComponentInChildren<Engine::SpriteRenderer>(true));
    o.uGUIImage.Reset(t.gameObject().GetComponentInChildren<Engine::Image>(true));
    return o;
}

bool ScreenFader::Overlay::Enabled() const {
    if (spriteRenderer) return spriteRenderer->Enabled();
    if (uGUIImage) return uGUIImage->Enabled();
    throw std::logic_error("No overlay renderer defined");
}

void ScreenFader::Overlay::SetEnabled(bool enabled) {
    if (spriteRenderer) spriteRenderer->SetEnabled(enabled);
    if (uGUIImage) uGUIImage->SetEnabled(enabled);
}

Color ScreenFader::Overlay::GetColor() const {
    if (spriteRenderer) return spriteRenderer->Color();
    if (uGUIImage) return uGUIImage->Color();
    throw std::logic_error("No overlay renderer defined");
}

void ScreenFader::Overlay::SetColor(Color c) {
    if (spriteRenderer) spriteRenderer->SetColor(c);
    if (uGUIImage) uGUIImage->SetColor(c);
}

void ScreenFader::Overlay::SetAlpha(float a) {
    if (!HasRenderer()) return;
    SetColor(GetColor().WithAlpha(Engine::Mathf::Clamp01(a)));
}

ScreenFader::ScreenFader() : progression(Engine::AnimationCurve::EaseInOut(0, 0, 1, 1)) {}

void ScreenFader::Reflect(Engine::Archive& ar) {
    ar("screenFaderManager", screenFaderManager);
    ar("overlay", overlay);
    ar("setOpaqueOnAwake", setOpaqueOnAwake);
    ar("defaultFadeColor", defaultFadeColor);
    ar("progression", progression);
    ar("duration", duration);
}

void ScreenFader::OnCreate() {
    if (!overlay.HasRenderer()) overlay = Overlay::FromTransform(transform());
    if (screenFaderManager) screenFaderManager->RegisterController(this);
    // The reset needs the overlay found above, and must precede SetOpaque because it hides the
    // overlay and sets its alpha to 0.
    ResetFader();
    if (setOpaqueOnAwake) SetOpaque();
}

void ScreenFader::ResetFader() {
    // A superseded fade never calls back.
    if (fade_) StopSequence(fade_);
    fade_ = {};
    ++generation_;
    callback_ = nullptr;
    overlay.SetEnabled(false);
    overlay.SetColor(defaultFadeColor);
    // SetColor also writes the colour's own alpha, 1 by default, so the alpha has to be set after
    // it.
    overlay.SetAlpha(transparent);
    ongoing_ = false;
}

void ScreenFader::SetOpaque() {
    overlay.SetEnabled(true);
    overlay.SetAlpha(opaque);
}

void ScreenFader::SetOpaque(Color color) {
    overlay.SetEnabled(true);
    overlay.SetColor(color);
}

float ScreenFader::Progress(float t, float fadeDuration) const {
    // A zero duration shows the start value for one frame, then the end value.
    float u = fadeDuration > 0 ? t / fadeDuration : 0.f;
    // At t = 0.25 in a 0.5 s fade u is 0.5, which the curve then reshapes; an empty curve leaves
    // the fade linear.
    return progression.Empty() ? u : progression.Evaluate(u);
}

void ScreenFader::FadeIn(Color fadeFrom, float initialAlpha, float targetAlpha, float fadeDuration, float preDelay) {
    ResetFader();
    overlay.SetColor(fadeFrom);
    overlay.SetAlpha(initialAlpha);
    // Shown before the sequence waits out preDelay, so the screen stays covered meanwhile; FadeOut
    // instead leaves the overlay hidden until its delay is over.
    overlay.SetEnabled(true);
    ongoing_ = true;
    fade_ = StartSequence(FadeInSequence(initialAlpha, targetAlpha, fadeDuration, preDelay));
}

Engine::Sequence ScreenFader::FadeInSequence(float initialAlpha, float targetAlpha, float fadeDuration,
                                             float preDelay) {
    ongoing_ = true;
    co_await Engine::WaitRealSeconds{preDelay};
    float t = 0;
    // With a 1 s fade and 0.4 s frames the loop draws t = 0, 0.4 and 0.8, then leaves at 1.2. The
    // last step rarely lands on the end, so the target alpha is set exactly after the loop.
    while (t <= fadeDuration) {
        overlay.SetAlpha(Engine::Mathf::LerpUnclamped(initialAlpha, targetAlpha, Progress(t, fadeDuration)));
        co_await Engine::NextFrame{};
        t += Engine::Time::UnscaledDeltaTime();
    }
    overlay.SetAlpha(targetAlpha);
    if (targetAlpha == 0) overlay.SetEnabled(false);
    ongoing_ = false;
}

void ScreenFader::FadeOut(Color fadeTo, float fadeDuration, std::function<void()> callback, float preDelay) {
    ResetFader();
    // Stored after ResetFader, which would otherwise clear it.
    callback_ = std::move(callback);
    ongoing_ = true;
    fade_ = StartSequence(FadeOutSequence(fadeTo, fadeDuration, preDelay, generation_));
}

// Takes the generation left by FadeOut's own reset. If that is 5 and the callback starts a FadeIn,
// the new reset makes generation_ 6, and the mismatch keeps ongoing_ true for the new fade.
Engine::Sequence ScreenFader::FadeOutSequence(Color fadeTo, float fadeDuration, float preDelay, int generation) {
    ongoing_ = true;
    if (preDelay > 0) co_await Engine::WaitRealSeconds{preDelay};
    overlay.SetColor(fadeTo);
    overlay.SetEnabled(true);
    float t = 0;
    while (t <= fadeDuration) {
        overlay.SetAlpha(Progress(t, fadeDuration));
        co_await Engine::NextFrame{};
        t += Engine::Time::UnscaledDeltaTime();
    }
    overlay.SetAlpha(opaque);
    co_await Engine::NextFrame{};
    // Moved to a local first, because a callback that starts another fade overwrites callback_
    // while it is still running.
    auto cb = std::move(callback_);
    callback_ = nullptr;
    if (cb) cb();
    // The callback may have started another fade on this fader.
    if (generation == generation_) ongoing_ = false;
}

} // namespace ZelmLib::ScreenFader
