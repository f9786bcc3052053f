#include "Engine/Core/ProjectSettings.h"
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Core/SettingsFile.h"
#include <cstdint>

namespace Engine {

ProjectSettings& ProjectSettings::Get() {
    static ProjectSettings s;
    return s;
}

ProjectSettings::ProjectSettings() {
    layers_[0] = "Default";
    layers_[1] = "TransparentFX";
    layers_[2] = "Ignore Raycast";
    layers_[5] = "UI";
    sortingLayers_ = {"Default"};
    tags_ = {"Untagged"};
    // The asset folder found beside the executable; the game loads again once it has set its roots.
    if (std::string file = AssetDatabase::Get().FindFile("settings/project.json"); !file.empty()) Load(file);
}

bool ProjectSettings::Load(const std::string& file) {
    SettingsFile f;
    if (!f.Open(file)) return false;
    loadedFrom_ = file;
    if (f.Has("layers")) {
        std::vector<std::string> layers;
        f.Strings("layers", layers);
        if (layers.size() > 32) f.Problem("layers", "has " + std::to_string(layers.size()) + " names, at most 32");
        for (size_t i = 0; i < 32 && i < layers.size(); ++i) layers_[i] = layers[i];
    }
    f.Strings("sortingLayers", sortingLayers_);
    f.Strings("tags", tags_);
    // Absent (or wrong) frame settings mean the built-in ones, not what an earlier file said.
    fixedDeltaTime_ = 0.02f;
    runInBackground_ = false;
    // Above a second a frame would step less than once; zero would never step.
    f.Number("fixedDeltaTime", fixedDeltaTime_, 1e-4f, 1.f);
    f.Bool("runInBackground", runInBackground_);
    return f.Ok();
}

int ProjectSettings::NameToLayer(const std::string& name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (layers_[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& ProjectSettings::LayerToName(int layer) const {
    static const std::string empty;
    if (layer < 0 || layer >= 32) return empty;
    return layers_[static_cast<size_t>(layer)];
}

uint32_t ProjectSettings::GetMask(const std::vector<std::string>& names) const {
    uint32_t m = 0;
    for (auto& n : names) {
        int l = NameToLayer(n);
        if (l >= 0) m |= (1u << l);
    }
    return m;
}

int ProjectSettings::SortingLayerIndex(const std::string& name) const {
    for (size_t i = 0; i < sortingLayers_.size(); ++i)
        if (sortingLayers_[i] == name) return static_cast<int>(i);
    return 0;
}

bool ProjectSettings::IsKnownTag(const std::string& tag) const {
    for (auto& t : tags_)
        if (t == tag) return true;
    return false;
}

} // namespace Engine
