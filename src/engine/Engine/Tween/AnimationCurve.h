#pragma once
#include "Engine/Reflection/Archive.h"
#include <vector>

namespace Engine {

struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
    void Reflect(Archive& ar) {
        ar("time", time);
        ar("value", value);
        ar("inTangent", inTangent);
        ar("outTangent", outTangent);
    }
};

/// A keyframe curve with Hermite tangents, for hand-made animations (paths, fades, wiggles).
/// Before the first key and after the last the curve holds the end values.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    float Evaluate(float time) const;
    void AddKey(Keyframe k);
    const std::vector<Keyframe>& Keys() const { return keys_; }
    bool Empty() const { return keys_.empty(); }
    float Duration() const { return keys_.empty() ? 0.f : keys_.back().time - keys_.front().time; }

    /// 0→0 to 1→1 with flat ends: 3t² − 2t³ over [t0, t1].
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);

    void Reflect(Archive& ar) { ar("keys", keys_); }
    void Sort();

private:
    std::vector<Keyframe> keys_;
};

} // namespace Engine
