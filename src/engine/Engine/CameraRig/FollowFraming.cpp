#include "Engine/CameraRig/FollowFraming.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Reflection/TypeRegistry.h"
#include <cmath>

namespace Engine {

KELO_REGISTER_TYPE(FollowFraming);

void FollowFraming::Reflect(Archive& ar) {
    ar("damping", damping);
    ar("deadZone", deadZone);
    ar("screenPosition", screenPosition);
    ar("offset", offset);
}

namespace {
/// Fraction of a gap closed in dt when damping closes 99 % of it in `time` seconds.
float DampFactor(float time, float dt) {
    if (time <= 0 || dt <= 0) return dt > 0 || time <= 0 ? 1.f : 0.f;
    return 1.f - std::exp(-4.60517f * dt / time);
}
float Axis(float delta, float halfDead, float damp, float dt, bool snap) {
    float move = 0;
    if (delta > halfDead)
        move = delta - halfDead;
    else if (delta < -halfDead)
        move = delta + halfDead;
    return snap ? move : move * DampFactor(damp, dt);
}
} // namespace

void FollowFraming::Apply(CameraState& state, Vec3 target, float dt, bool snap) const {
    float halfH = state.orthographicSize, halfW = state.orthographicSize * state.aspect;
    Vec3 t = target + offset;
    // The point of the view where the target should be, in world units from the camera's centre.
    float sx = (screenPosition.x - 0.5f) * 2 * halfW, sy = (screenPosition.y - 0.5f) * 2 * halfH;
    float dx = t.x - (state.rawPosition.x + sx), dy = t.y - (state.rawPosition.y + sy);
    if (!snap && dt <= 0) return;
    state.rawPosition.x += Axis(dx, deadZone.x * halfW, damping.x, dt, snap);
    state.rawPosition.y += Axis(dy, deadZone.y * halfH, damping.y, dt, snap);
}

} // namespace Engine
