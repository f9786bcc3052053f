#pragma once
#include "Engine/Core/Color.h"
#include "Engine/Core/Component.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Sequences/Sequence.h"
#include "Engine/Tween/AnimationCurve.h"
#include "Engine/UI/Image.h"
#include "ZelmLib/ScreenFader/ScreenFaderManager.h"
#include <functional>

namespace ZelmLib::ScreenFader {

/// The full-screen overlay that covers a scene at its start and end. Fades run on real time.
class ScreenFader : public Engine::Behaviour {
public:
    static constexpr float transparent = 0;
    static constexpr float opaque = 1;

    /// The drawable that covers the screen: a world sprite, a UI image, or both at once, on the
    /// fader's object or below it.
    struct Overlay {
        Engine::Handle<Engine::SpriteRenderer> spriteRenderer;
        Engine::Handle<Engine::Image> uGUIImage;
        void Reflect(Engine::Archive& ar) {
            ar("spriteRenderer", spriteRenderer);
            ar("uGUIImage", uGUIImage);
        }
        static Overlay FromTransform(Engine::Transform& t);
        bool HasRenderer() const { return static_cast<bool>(spriteRenderer) || static_cast<bool>(uGUIImage); }
        /// Reads throw std::logic_error("No overlay renderer defined") without a renderer; writes do nothing.
        bool Enabled() const;
        void SetEnabled(bool enabled);
        Engine::Color GetColor() const;
        void SetColor(Engine::Color c);
        float Alpha() const { return GetColor().a; }
        void SetAlpha(float a);
    };

    ScreenFader();
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;

    bool Ongoing() const { return ongoing_; }
    void ResetFader();
    void SetOpaque();
    void SetOpaque(Engine::Color color);

    void FadeOut() { FadeOut(defaultFadeColor, duration, nullptr, 0); }
    void FadeOut(std::function<void()> callback) { FadeOut(defaultFadeColor, duration, std::move(callback), 0); }
    void FadeOut(float fadeDuration, std::function<void()> callback) {
        FadeOut(defaultFadeColor, fadeDuration, std::move(callback), 0);
    }
    void FadeOut(Engine::Color fadeTo, float fadeDuration, std::function<void()> callback, float preDelay);

    void FadeIn() { FadeIn(defaultFadeColor, opaque, transparent, duration, 0); }
    void FadeIn(Engine::Color fadeFrom) { FadeIn(fadeFrom, opaque, transparent, duration, 0); }
    void FadeIn(float preDelay) { FadeIn(defaultFadeColor, opaque, transparent, duration, preDelay); }
    void FadeIn(float fadeDuration, float preDelay) {
        FadeIn(defaultFadeColor, opaque, transparent, fadeDuration, preDelay);
    }
    void FadeIn(Engine::Color fadeFrom, float initialAlpha, float targetAlpha, float fadeDuration, float preDelay);
    void FadeInFromWhite() { FadeIn(Engine::Color::White(), opaque, transparent, duration, 0); }

    Overlay& GetOverlay() { return overlay; }

    Engine::AssetRef<ScreenFaderManager> screenFaderManager;
    Overlay overlay;
    bool setOpaqueOnAwake = true;
    Engine::Color defaultFadeColor{0, 0, 0, 1};
    Engine::AnimationCurve progression;
    float duration = 1;

private:
    Engine::Sequence FadeInSequence(float initialAlpha, float targetAlpha, float fadeDuration, float preDelay);
    Engine::Sequence FadeOutSequence(Engine::Color fadeTo, float fadeDuration, float preDelay, int generation);
    float Progress(float t, float fadeDuration) const;

    bool ongoing_ = false;
    int generation_ = 0; // bumped by every reset, so a superseded fade leaves the state alone
    Engine::SequenceHandle fade_;
    std::function<void()> callback_;
};

} // namespace ZelmLib::ScreenFader
