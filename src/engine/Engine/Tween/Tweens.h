#pragma once
#include "Engine/Core/Color.h"
#include "Engine/Core/Mathf.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Core/Vec3.h"
#include "Engine/Tween/TweenHandle.h"
#include <functional>

namespace Engine {

class Object;

/// Targets a tween can fade or move: anything with these getter/setter pairs (sprite renderers and
/// UI images have Color()/SetColor(), canvas groups Alpha()/SetAlpha(), audio sources Volume() and
/// Pitch(), rect transforms AnchoredPosition()).
template <class T>
concept ColorTarget = requires(T& t, Color c) {
    { t.Color() } -> std::convertible_to<Color>;
    t.SetColor(c);
};
/// An alpha-only target (canvas groups); things with a colour fade through their colour.
template <class T>
concept AlphaTarget = !ColorTarget<T> && requires(T & t, float a) {
    { t.Alpha() } -> std::convertible_to<float>;
    t.SetAlpha(a);
};
template <class T>
concept VolumeTarget = requires(T& t, float v) {
    { t.Volume() } -> std::convertible_to<float>;
    t.SetVolume(v);
};
template <class T>
concept PitchTarget = requires(T& t, float v) {
    { t.Pitch() } -> std::convertible_to<float>;
    t.SetPitch(v);
};
template <class T>
concept AnchoredTarget = requires(T& t, Vec2 v) {
    { t.AnchoredPosition() } -> std::convertible_to<Vec2>;
    t.SetAnchoredPosition(v);
};

/// Tweens on transforms, sprites, UI and audio. Eases default to OutQuad. A tween belongs to its
/// target: it dies silently with it, and Kill(target) stops it without completing it.
class Tweens {
public:
    /// A float from `from` to `to`; `life` ends the tween when destroyed, `target` is what Kill matches.
    static TweenHandle Float(Object* life, const void* target, std::function<float()> from, float to, float duration,
                             std::function<void(float)> set);
    template <class V>
    static TweenHandle Value(Object* life, const void* target, std::function<V()> from, V to, float duration,
                             std::function<void(V)> set);

    // Moves (world or local; whole or one axis).
    static TweenHandle Move(Transform& t, Vec3 to, float duration);
    static TweenHandle MoveX(Transform& t, float to, float duration);
    static TweenHandle MoveY(Transform& t, float to, float duration);
    static TweenHandle LocalMove(Transform& t, Vec3 to, float duration);
    static TweenHandle LocalMoveX(Transform& t, float to, float duration);
    static TweenHandle LocalMoveY(Transform& t, float to, float duration);
    // Scale (local).
    static TweenHandle Scale(Transform& t, Vec3 to, float duration);
    static TweenHandle Scale(Transform& t, float to, float duration) { return Scale(t, Vec3{to, to, to}, duration); }
    static TweenHandle ScaleFromTo(Transform& t, Vec3 from, Vec3 to, float duration);
    static TweenHandle ScaleX(Transform& t, float to, float duration);
    static TweenHandle ScaleY(Transform& t, float to, float duration);
    // Local rotation the shortest way, in Euler degrees.
    static TweenHandle LocalRotate(Transform& t, Vec3 toEuler, float duration);
    static TweenHandle LocalRotateFromTo(Transform& t, Vec3 fromEuler, Vec3 toEuler, float duration);
    /// A decaying swing around the current local scale that ends exactly on it. Vibrato is the number
    /// of oscillations; elasticity (0..1) how far it swings back past the rest value.
    static TweenHandle PunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
    static TweenHandle PunchRotation(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);

    template <ColorTarget T> static TweenHandle Fade(T& target, float toAlpha, float duration);
    template <ColorTarget T> static TweenHandle ColorTo(T& target, Color to, float duration);
    template <AlphaTarget T> static TweenHandle Fade(T& target, float toAlpha, float duration);
    template <VolumeTarget T> static TweenHandle Volume(T& target, float to, float duration);
    template <PitchTarget T> static TweenHandle Pitch(T& target, float to, float duration);
    template <AnchoredTarget T> static TweenHandle AnchorPosY(T& target, float to, float duration);
    template <AnchoredTarget T> static TweenHandle AnchorPos(T& target, Vec2 to, float duration);

    /// Stops every tween on target without completing it (no callbacks). Returns how many.
    static int Kill(const void* target, bool complete = false);
    /// The punch offset at progress p (0..1): public for tests and hand-made animations.
    static float PunchWave(float p, int vibrato, float elasticity);
};

// ---- templates ---------------------------------------------------------------------------------

namespace detail {
Object* TweenLifeOf(const void* componentLike, Object* fallback);
uint64_t StartTween(Object* life, const void* target, float duration, std::function<void()> begin,
                    std::function<void(float)> apply);
} // namespace detail

template <class V>
TweenHandle Tweens::Value(Object* life, const void* target, std::function<V()> from, V to, float duration,
                          std::function<void(V)> set) {
    auto start = std::make_shared<V>();
    return TweenHandle(detail::StartTween(
        life, target, duration, [start, from] { *start = from(); },
        [start, to, set](float e) { set(*start + (to - *start) * e); }));
}

template <ColorTarget T> TweenHandle Tweens::Fade(T& target, float toAlpha, float duration) {
    auto start = std::make_shared<float>();
    T* p = &target;
    return TweenHandle(detail::StartTween(
        &target, &target, duration, [start, p] { *start = p->Color().a; },
        [start, p, toAlpha](float e) { p->SetColor(p->Color().WithAlpha(Mathf::LerpUnclamped(*start, toAlpha, e))); }));
}
template <ColorTarget T> TweenHandle Tweens::ColorTo(T& target, Color to, float duration) {
    auto start = std::make_shared<Color>();
    T* p = &target;
    return TweenHandle(detail::StartTween(
        &target, &target, duration, [start, p] { *start = p->Color(); },
        [start, p, to](float e) { p->SetColor(Color::Lerp(*start, to, e)); }));
}
template <AlphaTarget T> TweenHandle Tweens::Fade(T& target, float toAlpha, float duration) {
    T* p = &target;
    return Float(
        &target, &target, [p] { return static_cast<float>(p->Alpha()); }, toAlpha, duration,
        [p](float v) { p->SetAlpha(v); });
}
template <VolumeTarget T> TweenHandle Tweens::Volume(T& target, float to, float duration) {
    T* p = &target;
    return Float(
        &target, &target, [p] { return static_cast<float>(p->Volume()); }, to, duration,
        [p](float v) { p->SetVolume(v); });
}
template <PitchTarget T> TweenHandle Tweens::Pitch(T& target, float to, float duration) {
    T* p = &target;
    return Float(
        &target, &target, [p] { return static_cast<float>(p->Pitch()); }, to, duration,
        [p](float v) { p->SetPitch(v); });
}
template <AnchoredTarget T> TweenHandle Tweens::AnchorPosY(T& target, float to, float duration) {
    T* p = &target;
    return Float(
        &target, &target, [p] { return p->AnchoredPosition().y; }, to, duration,
        [p](float v) {
            Vec2 a = p->AnchoredPosition();
            p->SetAnchoredPosition(Vec2{a.x, v});
        });
}
template <AnchoredTarget T> TweenHandle Tweens::AnchorPos(T& target, Vec2 to, float duration) {
    T* p = &target;
    return Value<Vec2>(
        &target, &target, [p] { return p->AnchoredPosition(); }, to, duration,
        [p](Vec2 v) { p->SetAnchoredPosition(v); });
}

} // namespace Engine
