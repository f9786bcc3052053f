/*
 * Measures two costs of the object layer: creating and destroying template instances in bulk, and
 * ticking a world of objects that carry one small behaviour. The replaced global operator new adds
 * to an atomic counter, which the idle benchmark reads before and after its timed loop to report
 * allocations per frame. Each benchmark builds its own World and makes it current before creating
 * objects.
 */
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/World.h"
#include "Engine/Scenes/SceneLoader.h"
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>

// Counts heap allocations so the idle-frame benchmark can report them.
namespace {
std::atomic<long long> g_allocations{0};
}
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // A zero size asks for one byte, because malloc(0) may return null and would then be reported
    // as bad_alloc.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace Engine;

namespace {
/// A behaviour that does a little work every frame, like most game scripts.
class Idler : public Behaviour {
public:
    void OnFrame() override { counter += 1; }
    int counter = 0;
};

void BM_Core_InstantiateDestroyTemplate(benchmark::State& state) {
    AssetDatabase::Get().SetRoots(KELO_SOURCE_ASSETS_DIR, KELO_GENERATED_ASSETS_DIR);
    World world;
    world.MakeCurrent();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            GameObject* go = SceneLoader::Instantiate("templates/EngineDemo/Blob");
            world.Destroy(go);
        }
        // The tick is inside the timed loop, so its work after n destroys counts towards the
        // result.
        world.Tick(1.f / 60);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Core_InstantiateDestroyTemplate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_Core_IdleFrame(benchmark::State& state) {
    World world;
    world.MakeCurrent();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) world.CreateObject("idle")->AddComponent<Idler>();
    // Warm up: first-frame calls, list building.
    for (int i = 0; i < 3; ++i) world.Tick(1.f / 60);
    // Read after the warm-up so that setup allocations stay out: 10 allocations over 5 timed
    // frames report 2.
    long long before = g_allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        world.Tick(1.f / 60);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_Core_IdleFrame)->Arg(5000)->Unit(benchmark::kMicrosecond);
} // namespace
