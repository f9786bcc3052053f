/*
 * Finds keys in component and data asset JSON that the named type does not reflect, and logs them
 * as warnings. InComponent and InDataAsset read the type name and pass their own reserved keys to
 * UnknownKeys, which compares against TypeRegistry::FieldNames; Report takes the resulting list.
 */
#include "Engine/Reflection/FieldCheck.h"
#include "Engine/Core/Log.h"
#include "Engine/Reflection/Json.h"
#include "Engine/Reflection/TypeRegistry.h"
#include <algorithm>
#include <mutex>
#include <set>

namespace Engine {

// Report also uses this text as its key for repeats, so two findings that read the same are logged
// once.
std::string UnknownField::Text() const {
    return file + ": object '" + object + "': " + (dataAsset ? "asset type '" : "component '") + component +
           "': unknown field '" + field + "'";
}

// Keys come back in file order. For a type Mover that reflects only speed, {"type": "Mover",
// "sped": 3} with type reserved gives sped.
std::vector<std::string> FieldCheck::UnknownKeys(const std::string& typeName, const Json& node,
                                                 std::initializer_list<const char*> reserved) {
    std::vector<std::string> out;
    const TypeInfo* info = TypeRegistry::Find(typeName);
    // Without a factory there is no instance to list fields from.
    if (!node.is_object() || !info || (!info->createComponent && !info->createAsset)) return out;
    const std::vector<std::string>& known = TypeRegistry::FieldNames(typeName);
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(known.begin(), known.end(), key) != known.end()) continue;
        if (std::any_of(reserved.begin(), reserved.end(), [&](const char* r) { return key == r; })) continue;
        out.push_back(key);
    }
    return out;
}

std::vector<UnknownField> FieldCheck::InComponent(const Json& node, const std::string& file,
                                                  const std::string& object) {
    std::vector<UnknownField> out;
    auto type = node.find("type");
    if (type == node.end() || !type->is_string()) return out;
    for (auto& key : UnknownKeys(type->get<std::string>(), node, {"type", "id", "enabled"}))
        out.push_back({file, object, type->get<std::string>(), key, false});
    return out;
}

std::vector<UnknownField> FieldCheck::InDataAsset(const Json& doc, const std::string& file) {
    std::vector<UnknownField> out;
    if (!doc.is_object()) return out;
    auto type = doc.find("type");
    if (type == doc.end() || !type->is_string()) return out;
    // The file name is the fallback: data/Leaf.json gives Leaf, and a string under "name" replaces
    // it.
    std::string name = file;
    if (auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
    if (auto dot = name.rfind(".json"); dot != std::string::npos) name = name.substr(0, dot);
    if (auto n = doc.find("name"); n != doc.end() && n->is_string()) name = n->get<std::string>();
    for (auto& key : UnknownKeys(type->get<std::string>(), doc, {"type", "name"}))
        out.push_back({file, name, type->get<std::string>(), key, true});
    return out;
}

void FieldCheck::Report(const std::vector<UnknownField>& found) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    for (auto& f : found) {
        std::string text = f.Text();
        {
            // The lock covers just the shared set and is released before logging. The second value
            // from insert is false when the text was already there.
            std::lock_guard<std::mutex> lock(mutex);
            if (!reported.insert(text).second) continue;
        }
        Log::Warning(text);
    }
}

} // namespace Engine
