#pragma once
#include "Engine/Reflection/FieldCheck.h"
#include "Engine/Reflection/JsonFwd.h"
#include <string>
#include <vector>

namespace Engine {

class GameObject;
class Transform;
class World;
class ReferenceResolver;

/// Builds scene objects from the JSON form shared by scene files, templates and clones:
/// {"objects": [ {id, name, tag, layer, active, position, rotation, scale, persistent,
///   components: [{type, id, enabled, ...fields}], children: [...]} | {template, id, overrides, ...} ]}.
/// Objects and components are made first, then every field is read with references resolved by
/// the file's local ids, then create and enable run (execution order, then file order).
class SceneLoader {
public:
    /// Builds every object of the document under parent (nullptr = scene roots). A malformed
    /// document creates nothing, logs "file: reason" and returns false.
    /// `external` resolves references that are not local ids (clones keep outside references).
    static bool Build(const Json& doc, const std::string& file, World& world, Transform* parent,
                      std::vector<GameObject*>& roots, ReferenceResolver* external = nullptr);

    /// Reads and builds assets/scenes/<name>.json. False (nothing created) when missing or malformed.
    static bool LoadSceneFile(const std::string& name, World& world, std::vector<GameObject*>& roots);

    /// Instantiates a template (assets/<path>.json, one root object). Null on failure.
    static GameObject* Instantiate(const std::string& templatePath, Transform* parent = nullptr);
    /// Copies a live object and its hierarchy; references inside the copy point at the copy's own
    /// parts, references to anything outside keep pointing where they did.
    static GameObject* Clone(GameObject& original, Transform* parent = nullptr);

    /// Checks the shape of a document without building it; on failure fills reason.
    static bool Validate(const Json& doc, std::string& reason);

    /// Every component field in a scene or template document that its type does not have, the
    /// overrides of template instances included. The loader logs the same findings as warnings.
    static std::vector<UnknownField> UnknownFields(const Json& doc, const std::string& file);

    /// Template documents are read once per run.
    static const Json* LoadTemplate(const std::string& path);
    static void ClearTemplateCache();
};

} // namespace Engine
