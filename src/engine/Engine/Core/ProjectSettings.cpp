#include "Engine/Core/ProjectSettings.h"
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Assets/ReadWholeFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Reflection/Json.h"
#include <cstdint>
#include <fstream>
#include <sstream>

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
    std::string text;
    if (!ReadWholeFile(file, text)) {
        Log::Warning("Project settings not found: " + file);
        return false;
    }
    try {
        Json j = Json::parse(text);
        if (j.contains("layers")) {
            auto& l = j["layers"];
            for (size_t i = 0; i < 32 && i < l.size(); ++i) layers_[i] = l[i].get<std::string>();
        }
        if (j.contains("sortingLayers")) sortingLayers_ = j["sortingLayers"].get<std::vector<std::string>>();
        if (j.contains("tags")) tags_ = j["tags"].get<std::vector<std::string>>();
        fixedDeltaTime_ = j.value("fixedDeltaTime", 0.02f);
        runInBackground_ = j.value("runInBackground", false);
    } catch (const std::exception& e) {
        Log::Error(file + ": " + e.what());
        return false;
    }
    return true;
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
