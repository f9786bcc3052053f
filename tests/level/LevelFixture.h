#pragma once
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/World.h"
#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Physics2D/CircleCollider2D.h"
#include "Engine/Physics2D/LayerMask.h"
#include "Engine/Physics2D/PhysicsSettings2D.h"
#include "Engine/Physics2D/PhysicsWorld2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Scenes/SceneLoader.h"
#include "Game/Leaf/Leaf.h"
#include "Game/Leaf/LeafAudio.h"
#include "Game/Leaf/LeafDynamics.h"
#include "Game/Leaf/LeafRuntimeSetSO.h"
#include "Game/Player/PlayerBlower.h"
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace level_test {

using namespace Engine;

/// A world over the game's real assets and project settings (layers, collision matrix), stepped
/// by hand: one Step() is one fixed physics step, one Frame() one 1/50 s frame with one step in it.
class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        AssetDatabase::Get().SetRoots(KELO_SOURCE_ASSETS_DIR, KELO_GENERATED_ASSETS_DIR);
        SceneLoader::ClearTemplateCache();
        Time::Reset();
        Time::SetFixedDeltaTime(0.02f);
        PhysicsSettings2D::Get().Reset();
        Random::SetSeed(1234);
        world.MakeCurrent();
        PlayerBlower::SetBlowing(false);
        LeafAudio::ResetShared();
        if (auto* set = Leaves()) set->Clear();
    }
    void TearDown() override {
        world.Clear();
        PlayerBlower::SetBlowing(false);
        Log::SetConsoleEnabled(true);
    }

    static LeafRuntimeSetSO* Leaves() { return AssetDatabase::Get().Load<LeafRuntimeSetSO>("data/sets/leaves"); }

    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) world.StepPhysics();
    }
    /// Frames of 1/50 s: each runs exactly one physics step, then the frame's hooks and sequences.
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) world.Tick(0.02f);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / 0.02f + 0.5f)); }

    GameObject* Make(const std::string& name, Vec2 pos, const std::string& layer = "Default") {
        GameObject* go = world.CreateObject(name);
        go->transform().SetPosition({pos.x, pos.y, 0});
        go->SetLayer(LayerMask::NameToLayer(layer));
        return go;
    }
    GameObject* Ground(Vec2 pos, Vec2 size) {
        GameObject* g = Make("Ground", pos, "Ground");
        g->AddComponent<BoxCollider2D>()->SetSize(size);
        return g;
    }
    /// A template made in place: created under a holder at the spot, then taken out of it. (Moving
    /// a freshly made body before its first step leaves its colliders offset by the move.)
    GameObject* Spawn(const std::string& templ, Vec3 pos) {
        GameObject* holder = world.CreateObject("Holder");
        holder->transform().SetPosition(pos);
        GameObject* go = SceneLoader::Instantiate(templ, &holder->transform());
        EXPECT_NE(go, nullptr) << templ;
        if (go) go->transform().SetParent(nullptr, true);
        world.Destroy(holder);
        return go;
    }
    /// A leaf from the game's template, placed before it is created so its spawn point is there.
    Leaf* SpawnLeaf(Vec2 pos, const std::string& templ = "templates/Game/Leaf") {
        GameObject* go = Spawn(templ, {pos.x, pos.y, 0});
        return go ? go->GetComponent<Leaf>() : nullptr;
    }
    static Rigidbody2D* BodyOf(Leaf* leaf) { return leaf->Dynamics()->Rigidbody(); }

    World world;
};

} // namespace level_test
