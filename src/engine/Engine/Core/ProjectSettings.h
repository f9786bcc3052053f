#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

/// Tags, the 32 named physics layers and the named sorting layers, read from assets/settings/project.json.
class ProjectSettings {
public:
    static ProjectSettings& Get();
    /// Reads the settings file; on failure keeps the built-in defaults and logs why.
    bool Load(const std::string& file);

    /// Layer index by name, or -1.
    int NameToLayer(const std::string& name) const;
    const std::string& LayerToName(int layer) const;
    /// Bit mask of the named layers (unknown names are ignored).
    uint32_t GetMask(const std::vector<std::string>& names) const;
    /// Sorting layer position (draw order) by name; unknown names draw as "Default" (0).
    int SortingLayerIndex(const std::string& name) const;
    const std::vector<std::string>& SortingLayers() const { return sortingLayers_; }
    bool IsKnownTag(const std::string& tag) const;
    const std::vector<std::string>& Tags() const { return tags_; }
    float FixedDeltaTime() const { return fixedDeltaTime_; }

private:
    ProjectSettings();
    std::array<std::string, 32> layers_;
    std::vector<std::string> sortingLayers_;
    std::vector<std::string> tags_;
    float fixedDeltaTime_ = 0.02f;
};

} // namespace Engine
