#pragma once
#include "Engine/Physics2D/LayerMask.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Reflection/Json.h"
#include <string>

/// A single physics layer field, authored by name ("Airstream") or by number.
inline void ReflectPhysicsLayer(Engine::Archive& ar, const char* key, int& layer) {
    if (ar.Reading() && ar.Node() && ar.Node()->contains(key) && (*ar.Node())[key].is_string()) {
        layer = Engine::LayerMask::NameToLayer((*ar.Node())[key].get<std::string>());
        return;
    }
    ar(key, layer);
}
