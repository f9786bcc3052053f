#pragma once
#include "Engine/Reflection/Json.h"
#include <string>
#include <vector>

namespace Engine {

/// One settings file of the asset folder (settings/project.json, ...), read field by field. Every
/// problem is logged once with the file named relative to the asset folder and the field, and a
/// field that is wrong keeps the value it had, so one typo costs one setting, not all of them.
class SettingsFile {
public:
    /// Reads and parses file; false, logged, when it cannot be read or is not a JSON object.
    bool Open(const std::string& file);
    /// The file as its author knows it: "settings/project.json".
    const std::string& Name() const { return name_; }
    bool Has(const char* field) const { return root_.contains(field); }
    const Json& Field(const char* field) const { return root_.at(field); }

    /// Each reader leaves out alone when the field is missing, and logs and leaves it alone when the
    /// field has the wrong type or is out of range.
    void Number(const char* field, float& out, float min, float max);
    void Integer(const char* field, int& out, int min, int max);
    void Bool(const char* field, bool& out);
    void Strings(const char* field, std::vector<std::string>& out);

    /// Logs "file: field 'name' message" and counts it.
    void Problem(const std::string& field, const std::string& message);
    /// Whether no problem was logged since Open.
    bool Ok() const { return problems_ == 0; }

private:
    std::string name_;
    Json root_;
    int problems_ = 0;
};

} // namespace Engine
