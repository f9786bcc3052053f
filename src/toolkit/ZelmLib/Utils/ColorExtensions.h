/*
 * Offers colour constants and small helpers that take a colour by value and return a changed copy.
 */
#pragma once
#include "Engine/Core/Color.h"

namespace ZelmLib {

class ColorExtensions {
public:
    static constexpr Engine::Color ClearWhite{1, 1, 1, 0};
    static constexpr Engine::Color Orange{1, 0.4f, 0, 1};

    static constexpr Engine::Color WithAlpha(Engine::Color c, float alpha) { return c.WithAlpha(alpha); }
    static constexpr Engine::Color Transparent(Engine::Color c) { return c.WithAlpha(0); }
    static constexpr Engine::Color Translucent(Engine::Color c) { return c.WithAlpha(0.5f); }
    static constexpr Engine::Color Opaque(Engine::Color c) { return c.WithAlpha(1); }
    // Relative to the present alpha, unlike Translucent: 0.8 becomes 0.4 here but 0.5 there.
    static constexpr Engine::Color HalveAlpha(Engine::Color c) { return c.WithAlpha(c.a * 0.5f); }
    /// Less saturated and brighter by effectAmount (in HSV); alpha kept.
    static Engine::Color Pastelize(Engine::Color c, float effectAmount);
};

} // namespace ZelmLib
