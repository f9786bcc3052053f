#include "content/AuthoringCheck.h"

#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Scenes/SceneLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;
using Engine::Json;

namespace {

Json ReadJsonFile(const fs::path& p) {
    std::string text;
    EXPECT_TRUE(Engine::ReadWholeFile(p.string(), text)) << p;
    return Json::parse(text);
}

void WriteJsonFile(const fs::path& p, const Json& j) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << j.dump(1);
}

/// The first component of the given type on the object of that name, anywhere in the document.
Json* FindComponent(Json& node, const std::string& object, const std::string& type) {
    if (node.is_object() && node.contains("objects"))
        for (Json& o : node["objects"])
            if (Json* c = FindComponent(o, object, type)) return c;
    if (node.value("name", std::string()) == object && node.contains("components"))
        for (Json& c : node["components"])
            if (c.value("type", std::string()) == type) return &c;
    if (node.contains("children"))
        for (Json& child : node["children"])
            if (Json* c = FindComponent(child, object, type)) return c;
    return nullptr;
}

/// A copy of some real assets in a temporary folder; the asset database reads from it while it lives.
class CopiedAssets {
public:
    CopiedAssets() {
        std::random_device rd;
        root_ = fs::temp_directory_path() / ("kelo-fields-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(root_);
        auto& db = Engine::AssetDatabase::Get();
        savedSource_ = db.SourceRoot();
        savedGenerated_ = db.GeneratedRoot();
        db.SetRoots(root_.string(), savedGenerated_);
        Engine::SceneLoader::ClearTemplateCache();
    }
    ~CopiedAssets() {
        Engine::AssetDatabase::Get().SetRoots(savedSource_, savedGenerated_);
        Engine::SceneLoader::ClearTemplateCache();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    Json Copy(const std::string& rel) {
        fs::create_directories((root_ / rel).parent_path());
        fs::copy_file(fs::path(KELO_SOURCE_ASSETS_DIR) / rel, root_ / rel);
        return ReadJsonFile(root_ / rel);
    }
    void Write(const std::string& rel, const Json& j) const { WriteJsonFile(root_ / rel, j); }
    const fs::path& Root() const { return root_; }

private:
    fs::path root_;
    std::string savedSource_, savedGenerated_;
};

} // namespace

TEST(AuthoringFields, EverySceneTemplateAndDataAssetUsesOnlyFieldsItsTypeHas) {
    const auto found = AuthoringCheck::UnknownFieldsUnder(KELO_SOURCE_ASSETS_DIR);
    EXPECT_TRUE(found.unknown.empty() && found.unreadable.empty()) << found.Text();
    // The walk must have seen the game's files, or an empty result proves nothing.
    EXPECT_GE(found.scenes, 10);
    EXPECT_GE(found.dataAssets, 10);
}

// A misspelling in a copy of a real file is reported with the file, object, component and field, for a
// field of the template's root object, of a child object, of a template instance's override in a scene,
// and of a data asset.
TEST(AuthoringFields, AMisspelledFieldInACopyIsNamedExactly) {
    struct Case {
        const char* what;
        std::string file, object, component, field;
        bool dataAsset;
    };
    const std::vector<Case> cases = {
        {"root object", "templates/Game/Leaf.json", "Leaf", "Rigidbody2D", "gravitySclae", false},
        {"child object", "templates/Game/Leaf.json", "Visual", "SpriteRenderer", "sortingLayr", false},
        {"override", "scenes/Misspelt.json", "Leaf", "Rigidbody2D", "dragg", false},
        {"data asset", "data/GameConfig.json", "GameConfig", "GameConfigSO", "walkthroughh", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CopiedAssets assets;
        Json leaf = assets.Copy("templates/Game/Leaf.json");
        if (std::string(c.what) == "override") {
            Json scene = {
                {"objects", Json::array({Json{{"template", "templates/Game/Leaf"},
                                              {"overrides", {{"Rigidbody2D", {{"drag", 1}, {"dragg", 2}}}}}}})}};
            assets.Write(c.file, scene);
        } else if (c.dataAsset) {
            Json data = assets.Copy(c.file);
            ASSERT_EQ(data.value("type", ""), c.component);
            data[c.field] = true;
            assets.Write(c.file, data);
        } else {
            Json* comp = FindComponent(leaf, c.object, c.component);
            ASSERT_NE(comp, nullptr);
            (*comp)[c.field] = 1;
            assets.Write(c.file, leaf);
        }

        const auto found = AuthoringCheck::UnknownFieldsUnder(assets.Root());
        ASSERT_EQ(found.unknown.size(), 1u) << found.Text();
        const auto& f = found.unknown[0];
        EXPECT_EQ(f.file, c.file);
        EXPECT_EQ(f.object, c.object);
        EXPECT_EQ(f.component, c.component);
        EXPECT_EQ(f.field, c.field);
        for (const std::string& part : {c.file, "'" + c.object + "'", "'" + c.component + "'", "'" + c.field + "'"})
            EXPECT_NE(f.Text().find(part), std::string::npos) << f.Text() << " lacks " << part;
    }
}
