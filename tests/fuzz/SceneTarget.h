#pragma once
// The scene and template loader: the input is written as a scene file and as a template, the scene is
// loaded as the game loads one (parse, validate, build), the template instantiated into it, and the
// world runs a few frames. The project's own templates stay reachable, so inputs may use them.
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Core/World.h"
#include "Engine/Scenes/SceneLoader.h"
#include "Engine/Scenes/SceneManager.h"
#include "FuzzSupport.h"

namespace KeloFuzz {

inline int SceneInput(const uint8_t* data, size_t size) {
    Quiet();
    static ScratchFolder overlay("scene");
    std::string text = Text(data, size);
    overlay.Write("scenes/Fuzz.json", text);
    overlay.Write("templates/Fuzz/Self.json", text);
    auto& db = Engine::AssetDatabase::Get();
    // The scratch folder is looked in first, the checkout's assets after it.
    db.SetRoots(KELO_SOURCE_ASSETS_DIR, overlay.Path().string());
    db.Clear();
    Engine::SceneLoader::ClearTemplateCache();
    Engine::SceneManager::Reset();
    {
        Engine::World world;
        world.MakeCurrent();
        Engine::SceneManager::Attach(world);
        if (Engine::SceneManager::LoadSceneNow("Fuzz")) {
            Engine::SceneLoader::Instantiate("templates/Fuzz/Self");
            for (int frame = 0; frame < 4; ++frame) world.Tick(1.f / 60.f);
        }
        world.Clear();
    }
    Engine::SceneManager::Reset();
    Engine::SceneLoader::ClearTemplateCache();
    db.Clear();
    return 0;
}

} // namespace KeloFuzz
