#pragma once
#include "Engine/Reflection/JsonFwd.h"
#include <initializer_list>
#include <string>
#include <vector>

namespace Engine {

/// A field written in a file that its type does not read: a misspelling, or a field since removed.
struct UnknownField {
    std::string file;      // "scenes/Level01.json"
    std::string object;    // the scene object, or the data asset's name
    std::string component; // the component or data-asset type
    std::string field;
    bool dataAsset = false;
    /// "scenes/Level01.json: object 'Kelo': component 'PlayerMovement': unknown field 'sped'"
    std::string Text() const;
};

/// Compares the fields written in a file with the fields a registered type reflects.
class FieldCheck {
public:
    /// Keys of node that typeName does not reflect, reserved keys (read by the loader) aside. Nothing for
    /// an unregistered type: the loader reports those itself.
    static std::vector<std::string> UnknownKeys(const std::string& typeName, const Json& node,
                                                std::initializer_list<const char*> reserved);
    /// The keys a component entry holds besides its fields.
    static std::vector<UnknownField> InComponent(const Json& node, const std::string& file, const std::string& object);
    /// A data asset file ({"type": ..., fields}).
    static std::vector<UnknownField> InDataAsset(const Json& doc, const std::string& file);
    /// Logs each finding once per run (a template's fault is not repeated for every instance).
    static void Report(const std::vector<UnknownField>& found);
};

} // namespace Engine
