#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

/// Tags, the 32 named physics layers, the named sorting layers and the frame settings, read from
/// settings/project.json in the asset folder. The one reader of that file.
class ProjectSettings {
public:
    static ProjectSettings& Get();
    /// Reads the settings file; on failure keeps the built-in defaults and logs why.
    bool Load(const std::string& file);
    /// The file the settings were last read from ("" before the first read).
    const std::string& LoadedFrom() const { return loadedFrom_; }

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
    /// Whether time goes on while the window is unfocused or minimised.
    bool RunInBackground() const { return runInBackground_; }

private:
    ProjectSettings();
    std::string loadedFrom_;
    std::array<std::string, 32> layers_;
    std::vector<std::string> sortingLayers_;
    std::vector<std::string> tags_;
    float fixedDeltaTime_ = 0.02f;
    bool runInBackground_ = false;
};

} // namespace Engine
