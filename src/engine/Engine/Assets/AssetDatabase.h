#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Reflection/JsonFwd.h"
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace Engine {

/// Every asset the game loads, by path relative to the asset roots and without extension
/// ("data/Levels/Level01", "sprites/kelo/idle_0", "templates/Leaf"). Each is loaded once per run and
/// shared by identity; assets are never unloaded.
///
/// Two roots: the source assets (JSON scenes, templates, data) and the generated media of the build.
/// The game keeps both in one folder and passes it as both (AssetLocation).
class AssetDatabase {
public:
    using Loader = std::function<std::unique_ptr<Object>(const std::string& path, std::string& error)>;

    static AssetDatabase& Get();
    void SetRoots(std::string sourceRoot, std::string generatedRoot);
    const std::string& SourceRoot() const { return sourceRoot_; }
    const std::string& GeneratedRoot() const { return generatedRoot_; }
    /// Full path of an existing file: generated root first, then source root. Empty if neither has it.
    std::string FindFile(const std::string& relativePath) const;
    /// The normal form of a path inside the asset folder ("a/./b/../c" is "a/c"); nothing for an
    /// absolute path or one that climbs out of the folder. FindFile refuses those with one warning.
    static std::optional<std::string> InsideAssets(const std::string& relativePath);

    /// Media types (sprites, clips, fonts, animator graphs) register how they load.
    void RegisterLoader(std::type_index type, Loader loader);
    Object* LoadUntyped(const std::string& path, std::type_index type, std::string& error);
    template <class T> T* Load(const std::string& path) {
        std::string err;
        return dynamic_cast<T*>(LoadUntyped(path, typeid(T), err));
    }
    template <class T> T* Load(const std::string& path, std::string& error) {
        return dynamic_cast<T*>(LoadUntyped(path, typeid(T), error));
    }
    /// Registers an asset made in code under a path (tests, generated assets).
    Object* Add(const std::string& path, std::unique_ptr<Object> asset);
    std::string PathOf(const Object* asset) const;
    /// Every loaded asset of a type.
    template <class T> std::vector<T*> LoadedOfType() const {
        std::vector<T*> out;
        for (auto& [p, a] : assets_)
            if (auto* t = dynamic_cast<T*>(a.get())) out.push_back(t);
        return out;
    }
    /// Parses a JSON file under the source root; on failure logs "file:line: reason" and returns nullopt.
    std::optional<Json> ReadJson(const std::string& relativeFile) const;
    static std::optional<Json> ParseJsonText(const std::string& text, const std::string& fileForMessages);
    /// Drops every loaded asset (tests only: the game never unloads).
    void Clear();

private:
    std::unique_ptr<Object> LoadDataAsset(const std::string& path, std::type_index type, std::string& error,
                                          std::optional<Json>& parsed);
    std::string sourceRoot_, generatedRoot_;
    std::map<std::string, std::unique_ptr<Object>> assets_;
    std::unordered_map<const Object*, std::string> paths_;
    std::unordered_map<std::type_index, Loader> loaders_;
    std::map<std::string, std::string> failed_; // data assets that did not load, and why
};

} // namespace Engine
