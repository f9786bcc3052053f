#pragma once
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Scenes/SceneLoader.h"
#include <string>

namespace Engine {

/// Things the game finds by name at run time, kept under assets/resources/: object templates
/// ("SaveIndicator" is assets/resources/SaveIndicator.json) and data assets.
class Resources {
public:
    static std::string PathOf(const std::string& name) { return "resources/" + name; }
    static bool Exists(const std::string& name) {
        return !AssetDatabase::Get().FindFile(PathOf(name) + ".json").empty();
    }
    static GameObject* Instantiate(const std::string& name, Transform* parent = nullptr) {
        return SceneLoader::Instantiate(PathOf(name), parent);
    }
    template <class T> static T* Load(const std::string& name) { return AssetDatabase::Get().Load<T>(PathOf(name)); }
};

} // namespace Engine
