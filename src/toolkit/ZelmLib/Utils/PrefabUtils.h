#pragma once
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Quaternion.h"
#include "Engine/Core/Vec3.h"
#include <string>
#include <utility>

namespace ZelmLib {

/// Creates instances of stored object templates. A path is a resource name ("SaveIndicator" is
/// assets/resources/SaveIndicator.json); a template is a path under assets/ ("templates/Bubble").
class PrefabUtils {
public:
    /// Throws std::runtime_error when no template is stored under that resource path.
    static Engine::GameObject* InstantiatePrefab(const std::string& prefabPath);
    /// The template at an asset path (as scene fields name them); throws when there is none.
    static Engine::GameObject* InstantiateTemplate(const std::string& templatePath,
                                                   Engine::Transform* parent = nullptr);
    static Engine::GameObject* InstantiateTemplate(const std::string& templatePath, Engine::Transform* parent,
                                                   Engine::Vec3 position, Engine::Quaternion rotation);

    template <class T> static T* InstantiatePrefab(const std::string& prefabPath) {
        return InstantiatePrefab(prefabPath)->GetComponent<T>();
    }
    template <class T>
    static std::pair<Engine::GameObject*, T*> InstantiateTemplate(const std::string& templatePath,
                                                                  Engine::Transform* parent) {
        auto* go = InstantiateTemplate(templatePath, parent);
        return {go, go->GetComponent<T>()};
    }
    template <class T>
    static std::pair<Engine::GameObject*, T*> InstantiateTemplate(const std::string& templatePath,
                                                                  Engine::Transform* parent, Engine::Vec3 position,
                                                                  Engine::Quaternion rotation) {
        auto* go = InstantiateTemplate(templatePath, parent, position, rotation);
        return {go, go->GetComponent<T>()};
    }
};

} // namespace ZelmLib
