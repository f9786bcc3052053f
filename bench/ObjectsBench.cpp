// The object yards: every level object of a family side by side with leaves and Kelo. One iteration
// is one 0.02 s frame with its physics step, every object live: the yard has run for a while (leaves
// landed, timers and animations going) and Kelo stands blowing to the right into the first station.
//  - BM_Objects_HazardYard: candles, wildfire, thunderstorm, weather, hanging decorations, bombs, icicles.
//  - BM_Objects_ToyYard: portals, pipes, blow triggers, bubbles, seesaw, roller, pinwheels, drum.
// Compare with BM_Level_Leaves/500 (LevelBench.cpp): the same frame over five hundred leaves.
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/World.h"
#include "Engine/Physics2D/PhysicsSettings2D.h"
#include "Engine/Physics2D/PhysicsWorld2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Scenes/SceneLoader.h"
#include "Engine/Scenes/SceneManager.h"
#include "Game/Leaf/LeafRuntimeSetSO.h"
#include "Game/Player/PlayerBlower.h"
#include "Game/Player/PlayerMovement.h"
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using namespace Engine;

namespace {

constexpr float kDt = 0.02f;

void RunYard(benchmark::State& state, const char* scene) {
    Log::SetConsoleEnabled(false);
    AssetDatabase::Get().SetRoots(KELO_SOURCE_ASSETS_DIR, KELO_GENERATED_ASSETS_DIR);
    if (!SceneManager::SceneExists(scene)) {
        state.SkipWithError("no such scene");
        return;
    }
    Time::Reset();
    Time::SetFixedDeltaTime(kDt);
    PhysicsSettings2D::Get().Reset();
    Random::SetSeed(7);
    auto world = std::make_unique<World>();
    world->MakeCurrent();
    PlayerBlower::SetBlowing(false);
    std::vector<GameObject*> roots;
    if (!SceneLoader::LoadSceneFile(scene, *world, roots)) {
        state.SkipWithError("the scene does not load");
        return;
    }
    auto* kelo = world->FindObjectOfType<PlayerMovement>();
    auto* blower = world->FindObjectOfType<PlayerBlower>();
    if (!kelo || !blower) {
        state.SkipWithError("the scene has no Kelo");
        return;
    }
    for (int i = 0; i < 300; ++i) world->Tick(kDt);
    blower->RotateAccordingToDirection({1, 0});
    blower->Enable();
    for (int i = 0; i < 50; ++i) world->Tick(kDt);
    for (auto _ : state) world->Tick(kDt);
    state.counters["objects"] = static_cast<double>(world->ObjectCount());
    if (auto* set = AssetDatabase::Get().Load<LeafRuntimeSetSO>("data/sets/leaves"))
        state.counters["leaves"] = set->Count();
    state.counters["touching_pairs"] = static_cast<double>(world->System<PhysicsWorld2D>().TouchingPairCount());
    blower->Disable();
    PlayerBlower::SetBlowing(false);
    world.reset();
    Log::SetConsoleEnabled(true);
}

void BM_Objects_HazardYard(benchmark::State& state) { RunYard(state, "HazardYard"); }
void BM_Objects_ToyYard(benchmark::State& state) { RunYard(state, "ToyYard"); }

} // namespace

BENCHMARK(BM_Objects_HazardYard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Objects_ToyYard)->Unit(benchmark::kMicrosecond);
