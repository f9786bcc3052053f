/*
 * Softens a colour by converting it to HSV, shifting saturation and value, and converting back.
 */
#include "ZelmLib/Utils/ColorExtensions.h"
#include <algorithm>
#include <cmath>

namespace ZelmLib {

Engine::Color ColorExtensions::Pastelize(Engine::Color c, float effectAmount) {
    // RGB to HSV.
    float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b}), d = mx - mn;
    float h = 0;
    // Greys have no hue, so h stays 0 and the division by d is avoided.
    if (d > 0) {
        if (mx == c.r)
            h = std::fmod((c.g - c.b) / d, 6.f);
        else if (mx == c.g)
            h = (c.b - c.r) / d + 2;
        else
            h = (c.r - c.g) / d + 4;
        h /= 6;
        if (h < 0) h += 1;
    }
    float s = mx > 0 ? d / mx : 0;
    float v = mx;
    s = std::clamp(s - effectAmount, 0.f, 1.f);
    v = std::clamp(v + effectAmount, 0.f, 1.f);
    // And back.
    float hh = h * 6;
    // Rounding can bring h up to 1, making hh 6; the remainder wraps that back to sector 0.
    int i = static_cast<int>(std::floor(hh)) % 6;
    float f = hh - std::floor(hh);
    // Pure red with effectAmount 0.3 has s = 0.7 and v = 1, so p and t are 0.3 and the result is
    // (1, 0.3, 0.3).
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0: return {v, t, p, c.a};
    case 1: return {q, v, p, c.a};
    case 2: return {p, v, t, c.a};
    case 3: return {p, q, v, c.a};
    case 4: return {t, p, v, c.a};
    default: return {v, p, q, c.a};
    }
}

} // namespace ZelmLib
