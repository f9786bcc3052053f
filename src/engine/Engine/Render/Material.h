#pragma once
#include "Engine/Assets/DataAsset.h"
#include <string>
#include <vector>

namespace Engine {

/// A drawing effect with named float parameters, as a data asset (assets/render/materials/<Name>.json).
/// Effects: "Default" (plain sprite) and "Displace" (a wobbling mesh warp: "_EffectAmount" is the
/// strength, "_Scale" turns it into a fraction of the sprite's size, "_Frequency" waves per sprite,
/// "_Speed" radians per second).
class Material final : public DataAsset {
public:
    struct FloatParam {
        std::string name;
        float value = 0;
        void Reflect(Archive& ar) {
            ar("name", name);
            ar("value", value);
        }
    };
    void Reflect(Archive& ar) override {
        ar("effect", effect);
        ar("floats", floats);
    }
    float GetFloat(const std::string& name, float fallback = 0) const;
    void SetFloat(const std::string& name, float value);
    bool HasFloat(const std::string& name) const;

    std::string effect = "Default";
    std::vector<FloatParam> floats;
};

} // namespace Engine
