/*
 * Turns a resource name or an asset path into a new object through one chain: the resource call
 * resolves its name to a path, and the posed call builds on the plain one. The null check sits in
 * that plain call, so callers get an object or an exception.
 */
#include "ZelmLib/Utils/PrefabUtils.h"
#include "Engine/Core/Transform.h"
#include "Engine/Scenes/Resources.h"
#include "Engine/Scenes/SceneLoader.h"
#include <stdexcept>

namespace ZelmLib {

Engine::GameObject* PrefabUtils::InstantiatePrefab(const std::string& prefabPath) {
    return InstantiateTemplate(Engine::Resources::PathOf(prefabPath));
}

Engine::GameObject* PrefabUtils::InstantiateTemplate(const std::string& templatePath, Engine::Transform* parent) {
    Engine::GameObject* go = Engine::SceneLoader::Instantiate(templatePath, parent);
    if (!go) throw std::runtime_error("PrefabUtils: no object template at '" + templatePath + "'");
    return go;
}

Engine::GameObject* PrefabUtils::InstantiateTemplate(const std::string& templatePath, Engine::Transform* parent,
                                                     Engine::Vec3 position, Engine::Quaternion rotation) {
    Engine::GameObject* go = InstantiateTemplate(templatePath, parent);
    // Set after creation, so it replaces the template's own pose.
    go->transform().SetPosition(position);
    go->transform().SetRotation(rotation);
    return go;
}

} // namespace ZelmLib
