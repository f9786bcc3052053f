#pragma once
// Walks an assets folder and lists every field that a scene, template or data asset writes but its type
// does not have. Uses the loader's own check, so what fails here is what the game warns about.
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Assets/ReadWholeFile.h"
#include "Engine/Reflection/FieldCheck.h"
#include "Engine/Reflection/Json.h"
#include "Engine/Scenes/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace AuthoringCheck {

struct Findings {
    std::vector<Engine::UnknownField> unknown;
    std::vector<std::string> unreadable; // files that are not JSON
    int scenes = 0, dataAssets = 0;

    std::string Text() const {
        std::string out;
        for (auto& f : unknown) out += f.Text() + "\n";
        for (auto& f : unreadable) out += f + ": not readable JSON\n";
        return out;
    }
};

/// Every .json under root: documents with "objects" (scenes and templates) and data assets
/// ({"type": <registered asset type>, ...}). Paths in findings are relative to root.
inline Findings UnknownFieldsUnder(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    Findings out;
    for (const auto& file : files) {
        const std::string rel = fs::relative(file, root).generic_string();
        std::string text;
        if (!Engine::ReadWholeFile(file.string(), text)) {
            out.unreadable.push_back(rel);
            continue;
        }
        auto doc = Engine::AssetDatabase::ParseJsonText(text, rel);
        if (!doc) {
            out.unreadable.push_back(rel);
            continue;
        }
        std::vector<Engine::UnknownField> found;
        if (doc->is_object() && doc->contains("objects")) {
            ++out.scenes;
            found = Engine::SceneLoader::UnknownFields(*doc, rel);
        } else {
            found = Engine::FieldCheck::InDataAsset(*doc, rel);
            if (doc->is_object() && doc->contains("type")) ++out.dataAssets;
        }
        out.unknown.insert(out.unknown.end(), found.begin(), found.end());
    }
    return out;
}

} // namespace AuthoringCheck
