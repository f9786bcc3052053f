/*
 * Gives a test its own assets folder and points the engine's global asset state at it. Creating a
 * TempAssets drops cached assets, templates and the scene manager's state, so it must come before
 * anything is loaded; destroying it clears the caches and deletes the folder.
 */
#pragma once
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Core/World.h"
#include "Engine/Scenes/SceneLoader.h"
#include "Engine/Scenes/SceneManager.h"
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace TestSupport {

/// A throw-away assets folder: tests write the scene and template files they need into it.
class TempAssets {
public:
    TempAssets() {
        std::random_device rd;
        // Two random numbers in the name keep tests that run at the same time out of each other's
        // folders.
        root_ = std::filesystem::temp_directory_path() / ("kelo-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(root_);
        Engine::AssetDatabase::Get().Clear();
        Engine::AssetDatabase::Get().SetRoots(root_.string(), (root_ / "generated").string());
        Engine::SceneLoader::ClearTemplateCache();
        Engine::SceneManager::Reset();
    }
    ~TempAssets() {
        Engine::SceneLoader::ClearTemplateCache();
        Engine::AssetDatabase::Get().Clear();
        std::error_code ec;
        // The error_code form reports failure without throwing, as a destructor must not throw.
        std::filesystem::remove_all(root_, ec);
    }
    void Write(const std::string& rel, const std::string& text) const {
        auto p = root_ / rel;
        std::filesystem::create_directories(p.parent_path());
        // Binary mode keeps line ends as given, and the temporary stream is closed at the end of
        // the statement, so the file can be read at once.
        std::ofstream(p, std::ios::binary) << text;
    }
    std::string Path(const std::string& rel = "") const { return (root_ / rel).string(); }

private:
    std::filesystem::path root_;
};

} // namespace TestSupport
