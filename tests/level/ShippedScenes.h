#pragma once
// The game's own settings, build list and scenes in a fresh world, as the game has them at start-up.
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/ProjectSettings.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/World.h"
#include "Engine/Physics2D/PhysicsSettings2D.h"
#include "Engine/Scenes/SceneLoader.h"
#include "Engine/Scenes/SceneManager.h"
#include "Flow/GameController.h"
#include <cstdint>
#include <gtest/gtest.h>

struct ShippedScenes {
    /// Call with ASSERT_NO_FATAL_FAILURE: fails the test when the build list cannot be read.
    static void Open(Engine::World& world, uint32_t seed) {
        using namespace Engine;
        Log::SetConsoleEnabled(false);
        AssetDatabase::Get().Clear();
        AssetDatabase::Get().SetRoots(KELO_SOURCE_ASSETS_DIR, KELO_GENERATED_ASSETS_DIR);
        ProjectSettings::Get().Load(AssetDatabase::Get().FindFile("settings/project.json"));
        PhysicsSettings2D::Get().Reset();
        SceneLoader::ClearTemplateCache();
        SceneManager::Reset();
        ASSERT_TRUE(SceneManager::LoadBuildList());
        Time::Reset();
        Time::SetFixedDeltaTime(0.02f);
        Random::SetSeed(seed);
        GameController::ResetForTests();
        world.MakeCurrent();
        SceneManager::Attach(world);
    }
    static void Close(Engine::World& world) {
        using namespace Engine;
        world.Clear();
        SceneManager::Reset();
        AssetDatabase::Get().Clear();
        SceneLoader::ClearTemplateCache();
        Log::SetConsoleEnabled(true);
    }
};
