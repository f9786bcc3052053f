/*
 * Builds tweens out of a getter, a blend and a setter and hands them to the current world's
 * TweenManager. The getter runs in begin, after the delay, and leaves the start value in shared
 * storage that apply reads on each update. Handles hold only an id and look the tween up again on
 * every call, so a stale id or an absent world makes the call do nothing.
 */
#include "Engine/Tween/Tweens.h"
#include "Engine/Core/World.h"
#include "Engine/Tween/TweenManager.h"
#include <cmath>
#include <memory>

namespace Engine {

namespace detail {
// Returns 0 without a world or a life object. The manager numbers tweens from 1, so a handle
// holding 0 matches nothing.
uint64_t StartTween(Object* life, const void* target, float duration, std::function<void()> begin,
                    std::function<void(float)> apply) {
    World* w = World::CurrentOrNull();
    if (!w || !life) return 0;
    return w->System<TweenManager>().Add(life, target, duration, std::move(begin), std::move(apply)).id;
}
} // namespace detail

namespace {
TweenState* Lookup(uint64_t id) {
    World* w = World::CurrentOrNull();
    if (!w || id == 0) return nullptr;
    auto* m = w->FindSystem<TweenManager>();
    return m ? m->Find(id) : nullptr;
}

TweenHandle Vec3Tween(Transform& t, std::function<Vec3()> get, std::function<Vec3(Vec3 start, float e)> value,
                      std::function<void(Vec3)> set, float duration) {
    // Begin and apply are separate closures that get copied into std::function, so the start value
    // sits behind a shared pointer both can reach.
    auto start = std::make_shared<Vec3>();
    return TweenHandle(detail::StartTween(
        &t, &t, duration, [start, get] { *start = get(); }, [start, value, set](float e) { set(value(*start, e)); }));
}

// The factor isn't clamped, so overshooting eases work: from 0 to 10 with e = 1.1 gives 11.
Vec3 LerpV(Vec3 a, Vec3 b, float e) { return a + (b - a) * e; }
} // namespace

// ---- handle ------------------------------------------------------------------------------------

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto* t = Lookup(id_)) t->ease = ease;
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
    // Replaces whatever delay is left. On a tween that has already started it acts as a pause,
    // because Advance counts the delay down before adding to elapsed.
    if (auto* t = Lookup(id_)) t->delay = seconds > 0 ? seconds : 0;
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    // There is one callback slot, so a second call replaces the first callback.
    if (auto* t = Lookup(id_)) t->onComplete = std::move(fn);
    return *this;
}
TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
    if (auto* t = Lookup(id_)) t->unscaled = unscaled;
    return *this;
}
void TweenHandle::Kill(bool complete) {
    World* w = World::CurrentOrNull();
    if (!w || id_ == 0) return;
    if (auto* m = w->FindSystem<TweenManager>()) m->Kill(id_, complete);
}
bool TweenHandle::IsActive() const { return Lookup(id_) != nullptr; }

// ---- factories ---------------------------------------------------------------------------------

TweenHandle Tweens::Float(Object* life, const void* target, std::function<float()> from, float to, float duration,
                          std::function<void(float)> set) {
    // Filled by begin; until then it holds 0, which is why Finish runs begin before applying the
    // end value.
    auto start = std::make_shared<float>();
    return TweenHandle(detail::StartTween(
        life, target, duration, [start, from] { *start = from(); },
        [start, to, set](float e) { set(Mathf::LerpUnclamped(*start, to, e)); }));
}

namespace {
/// Which vector of a transform a one-axis tween drives.
enum class Channel { World, Local, Scale };

Vec3 Read(const Transform& t, Channel c) {
    switch (c) {
    case Channel::World: return t.Position();
    case Channel::Local: return t.LocalPosition();
    case Channel::Scale: return t.LocalScale();
    }
    return {};
}
void Write(Transform& t, Channel c, Vec3 v) {
    switch (c) {
    case Channel::World: t.SetPosition(v); break;
    case Channel::Local: t.SetLocalPosition(v); break;
    case Channel::Scale: t.SetLocalScale(v); break;
    }
}
// An index other than 0 or 1 selects z.
float& Axis(Vec3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

// Drives one axis through a float tween. The raw pointer is usable in the closures because the
// transform is also the tween's life object, and the manager checks that before it calls them.
TweenHandle AxisTween(Transform& t, Channel c, int axis, float to, float duration) {
    Transform* p = &t;
    return Tweens::Float(
        &t, &t,
        [p, c, axis] {
            Vec3 v = Read(*p, c);
            return Axis(v, axis);
        },
        to, duration,
        [p, c, axis](float x) {
            // The vector is read afresh on each update, so the other two axes keep what other
            // tweens or game code wrote. This lets MoveX and MoveY run on one transform together.
            Vec3 v = Read(*p, c);
            Axis(v, axis) = x;
            Write(*p, c, v);
        });
}
// Writes all three components from the captured start, so changes made elsewhere to the same
// vector are overwritten on the next update.
TweenHandle WholeTween(Transform& t, Channel c, Vec3 to, float duration) {
    Transform* p = &t;
    return Vec3Tween(
        t, [p, c] { return Read(*p, c); }, [to](Vec3 s, float e) { return LerpV(s, to, e); },
        [p, c](Vec3 v) { Write(*p, c, v); }, duration);
}
} // namespace

TweenHandle Tweens::Move(Transform& t, Vec3 to, float duration) { return WholeTween(t, Channel::World, to, duration); }
TweenHandle Tweens::MoveX(Transform& t, float to, float duration) {
    return AxisTween(t, Channel::World, 0, to, duration);
}
TweenHandle Tweens::MoveY(Transform& t, float to, float duration) {
    return AxisTween(t, Channel::World, 1, to, duration);
}
TweenHandle Tweens::LocalMove(Transform& t, Vec3 to, float duration) {
    return WholeTween(t, Channel::Local, to, duration);
}
TweenHandle Tweens::LocalMoveX(Transform& t, float to, float duration) {
    return AxisTween(t, Channel::Local, 0, to, duration);
}
TweenHandle Tweens::LocalMoveY(Transform& t, float to, float duration) {
    return AxisTween(t, Channel::Local, 1, to, duration);
}
TweenHandle Tweens::Scale(Transform& t, Vec3 to, float duration) { return WholeTween(t, Channel::Scale, to, duration); }
// The from value is first used when the tween begins, so during a delay the transform keeps its
// current scale.
TweenHandle Tweens::ScaleFromTo(Transform& t, Vec3 from, Vec3 to, float duration) {
    Transform* p = &t;
    return Vec3Tween(
        t, [from] { return from; }, [to](Vec3 s, float e) { return LerpV(s, to, e); },
        [p](Vec3 v) { p->SetLocalScale(v); }, duration);
}
TweenHandle Tweens::ScaleX(Transform& t, float to, float duration) {
    return AxisTween(t, Channel::Scale, 0, to, duration);
}
TweenHandle Tweens::ScaleY(Transform& t, float to, float duration) {
    return AxisTween(t, Channel::Scale, 1, to, duration);
}

namespace {
// Adds a share of the signed shortest turn on each axis. From 350 to 10 the turn is +20, so
// halfway gives 360 and the end gives 370, the same angle as 10. A full spin from 0 to 360 has a
// turn of 0 and doesn't move.
Vec3 ShortestRotation(Vec3 s, Vec3 to, float e) {
    return {s.x + Mathf::DeltaAngle(s.x, to.x) * e, s.y + Mathf::DeltaAngle(s.y, to.y) * e,
            s.z + Mathf::DeltaAngle(s.z, to.z) * e};
}
} // namespace

TweenHandle Tweens::LocalRotate(Transform& t, Vec3 toEuler, float duration) {
    Transform* p = &t;
    return Vec3Tween(
        t, [p] { return p->LocalEulerAngles(); },
        [toEuler](Vec3 s, float e) { return ShortestRotation(s, toEuler, e); },
        [p](Vec3 v) { p->SetLocalEulerAngles(v); }, duration);
}
// As with ScaleFromTo, the starting angles are not shown until the delay has passed.
TweenHandle Tweens::LocalRotateFromTo(Transform& t, Vec3 fromEuler, Vec3 toEuler, float duration) {
    Transform* p = &t;
    return Vec3Tween(
        t, [fromEuler] { return fromEuler; }, [toEuler](Vec3 s, float e) { return ShortestRotation(s, toEuler, e); },
        [p](Vec3 v) { p->SetLocalEulerAngles(v); }, duration);
}

// A sine of vibrato full cycles under an envelope that falls linearly to 0, with the negative
// swings scaled by elasticity. With vibrato 1 and elasticity 0.5, p = 0.25 gives 0.75, while p =
// 0.75 gives -0.25 * 0.5 = -0.125.
float Tweens::PunchWave(float p, int vibrato, float elasticity) {
    // Both ends are exactly 0, which a float sine at a multiple of pi would not guarantee.
    if (p <= 0 || p >= 1) return 0;
    float e = Mathf::Clamp01(elasticity);
    float w;
    if (vibrato <= 0) {
        // This half wave doesn't go negative, so elasticity has no effect on it.
        w = std::sin(Mathf::PI * p); // out and back once
    } else {
        w = std::sin(2 * Mathf::PI * static_cast<float>(vibrato) * p) * (1 - p);
    }
    return w < 0 ? w * e : w;
}

// The offset is added to the scale captured at begin, not to the current one, so the swings don't
// accumulate.
TweenHandle Tweens::PunchScale(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    Transform* p = &t;
    auto h = Vec3Tween(
        t, [p] { return p->LocalScale(); },
        [punch, vibrato, elasticity](Vec3 s, float e) {
            return e >= 1 ? s : s + punch * PunchWave(e, vibrato, elasticity);
        },
        [p](Vec3 v) { p->SetLocalScale(v); }, duration);
    // The wave itself shapes the motion, so the progress stays linear.
    h.SetEase(Ease::Linear);
    return h;
}

TweenHandle Tweens::PunchRotation(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    Transform* p = &t;
    // Euler angles carry the swing; the quaternion is kept to restore the pose at the end.
    struct Start {
        Quaternion rotation;
        Vec3 euler;
    };
    auto start = std::make_shared<Start>();
    TweenHandle h(detail::StartTween(
        &t, &t, duration,
        [start, p] {
            start->rotation = p->LocalRotation();
            start->euler = p->LocalEulerAngles();
        },
        [start, p, punch, vibrato, elasticity](float e) {
            // The end is the exact start rotation, not a round trip through Euler angles.
            if (e >= 1)
                p->SetLocalRotation(start->rotation);
            else
                p->SetLocalEulerAngles(start->euler + punch * PunchWave(e, vibrato, elasticity));
        }));
    // Linear for the same reason as in PunchScale; the default ease would bunch the swings up at
    // the start.
    h.SetEase(Ease::Linear);
    return h;
}

// Matches by address. The transform tweens above register the Transform itself as target, so that
// is the pointer to pass. Tweens it completes are counted too.
int Tweens::Kill(const void* target, bool complete) {
    World* w = World::CurrentOrNull();
    if (!w) return 0;
    auto* m = w->FindSystem<TweenManager>();
    return m ? m->KillTarget(target, complete) : 0;
}

} // namespace Engine
