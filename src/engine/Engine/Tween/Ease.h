#pragma once
#include <string>

namespace Engine {

/// The standard ease family. Stored in scene files as these integers, so the order is fixed.
/// `Unset` means the tween library's default, which is OutQuad.
enum class Ease {
    Unset = 0,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

class Eases {
public:
    static constexpr Ease Default = Ease::OutQuad;
    /// Eased progress for t in [0, 1]; 0 maps to 0 and 1 to 1 for every ease (back and elastic
    /// overshoot in between).
    static float Evaluate(Ease ease, float t);
    /// "OutBack", "outBack", "out-back" and "easeOutBack" all name the same ease; unknown names give Unset.
    static Ease FromName(const std::string& name);
    static std::string Name(Ease ease);
};

} // namespace Engine
