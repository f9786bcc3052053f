#pragma once
#include <vector>

class Leaf;

/// Keeps contained leaves spinning in the sense they already have (a leaf at rest turns clockwise).
class AirSpin {
public:
    static void Apply(const std::vector<Leaf*>& leaves, float torque);
};
