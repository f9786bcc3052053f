/*
 * Finds named floats by a linear scan in which the first match wins; SetFloat appends only when no
 * entry has the name, so it adds no duplicates, though loaded data may hold some.
 */
#include "Engine/Render/Material.h"
#include "Engine/Reflection/TypeRegistry.h"

namespace Engine {

KELO_REGISTER_TYPE(Material);

float Material::GetFloat(const std::string& name, float fallback) const {
    for (auto& f : floats)
        if (f.name == name) return f.value;
    return fallback;
}

void Material::SetFloat(const std::string& name, float value) {
    for (auto& f : floats)
        if (f.name == name) {
            f.value = value;
            return;
        }
    floats.push_back({name, value});
}

bool Material::HasFloat(const std::string& name) const {
    for (auto& f : floats)
        if (f.name == name) return true;
    return false;
}

} // namespace Engine
