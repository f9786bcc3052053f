/*
 * Clamps a camera state's raw position to a world-space box. Confine asks Box for the limits, and
 * Box runs Measure when nothing is cached, so moving or resizing the bounding object has no effect
 * until InvalidateCache.
 */
#include "Engine/CameraRig/BoxConfiner.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Reflection/Json.h"
#include "Engine/Reflection/TypeRegistry.h"
#include <algorithm>
#include <cmath>

namespace Engine {

KELO_REGISTER_TYPE(BoxConfiner).Op("InvalidateCache", &BoxConfiner::InvalidateCache);

void BoxConfiner::Reflect(Archive& ar) {
    ar("boundingObject", boundingObject);
    ar("center", center);
    ar("size", size);
}

void BoxConfiner::Measure() {
    Vec2 c = center, s = size;
    GameObject* go = boundingObject.Get();
    if (go) {
        // The physics module's box collider is read through its serialised fields, so the rig does not
        // depend on physics.
        if (Component* box = go->GetComponentByType("BoxCollider2D")) {
            Json j = Json::object();
            Archive ar(Archive::Mode::Write, &j);
            box->Reflect(ar);
            // A missing or short array leaves this component's own value in place.
            if (j.contains("size") && j["size"].is_array() && j["size"].size() >= 2)
                s = {j["size"][0].get<float>(), j["size"][1].get<float>()};
            if (j.contains("offset") && j["offset"].is_array() && j["offset"].size() >= 2)
                c = {j["offset"][0].get<float>(), j["offset"][1].get<float>()};
        }
        Vec3 wc = go->transform().TransformPoint({c.x, c.y, 0});
        Vec3 sc = go->transform().LossyScale();
        c = {wc.x, wc.y};
        // A mirrored object has negative scale; the absolute value stops that from swapping min_
        // and max_.
        s = {s.x * std::fabs(sc.x), s.y * std::fabs(sc.y)};
    }
    min_ = c - s * 0.5f;
    max_ = c + s * 0.5f;
    cached_ = true;
    ++rebuilds_;
}

void BoxConfiner::Box(Vec2& min, Vec2& max) {
    if (!cached_) Measure();
    min = min_;
    max = max_;
}

void BoxConfiner::Confine(CameraState& state) {
    Vec2 lo, hi;
    Box(lo, hi);
    float halfH = state.orthographicSize, halfW = state.orthographicSize * state.aspect;
    // With a half view of 5, a box from 0 to 20 allows centres from 5 to 15. A box from 0 to 8
    // would give 5 to 3, a reversed range that std::clamp does not accept, so the middle, 4, is
    // used.
    auto clampAxis = [](float v, float a, float b, float half) {
        float l = a + half, h = b - half;
        return l > h ? (a + b) * 0.5f : std::clamp(v, l, h);
    };
    state.rawPosition.x = clampAxis(state.rawPosition.x, lo.x, hi.x, halfW);
    state.rawPosition.y = clampAxis(state.rawPosition.y, lo.y, hi.y, halfH);
}

} // namespace Engine
