#pragma once
#include "Engine/Core/Vec3.h"

namespace Engine {

/// Unit quaternion rotation. Euler angles are in degrees and applied z, then x, then y.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {}; }
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vec3 deg) { return Euler(deg.x, deg.y, deg.z); }
    static Quaternion AngleAxis(float deg, Vec3 axis);
    Vec3 EulerAngles() const; // each in [0, 360)
    Quaternion operator*(const Quaternion& o) const;
    Vec3 operator*(Vec3 v) const;
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Quaternion Normalized() const;
    static float Angle(const Quaternion& a, const Quaternion& b);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    bool operator==(const Quaternion&) const = default;
};

} // namespace Engine
