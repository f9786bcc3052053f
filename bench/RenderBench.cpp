/*
 * Times the drawing of one fixed scene of 2,000 sprites twice, once through an offscreen software
 * backend and once through a null backend, so the difference between the two shows what real
 * drawing costs. Each benchmark installs its backend in Graphics before building the world,
 * renders that unchanged world in the timed loop, and takes the world down before detaching the
 * backend.
 */
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/World.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Graphics.h"
#include "Engine/Render/NullRenderBackend.h"
#include "Engine/Render/RenderSystem.h"
#include "Engine/Render/Screen.h"
#include "Engine/Render/SdlRenderBackend.h"
#include "Engine/Render/SpriteRenderer.h"
#include <benchmark/benchmark.h>
#include <memory>

using namespace Engine;

namespace {
/// 2,000 sprites over a 1280x720 view, on four sorting layers and two textures, as a busy level might.
void BuildScene(World& w, int count) {
    auto* cam = w.CreateObject("cam");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    const char* layers[] = {"Background", "Props", "Leaves", "Player"};
    Sprite* sprites[] = {AssetDatabase::Get().Load<Sprite>("builtin/circle"),
                         AssetDatabase::Get().Load<Sprite>("builtin/star")};
    for (int i = 0; i < count; ++i) {
        auto* go = w.CreateObject("s");
        // Fifty sprites to a row: sprite 1999 is column 49 of row 39, at about x = 8.65, y = 4.47.
        go->transform().SetPosition(
            {-8.5f + static_cast<float>(i % 50) * 0.35f, -4.5f + static_cast<float>(i / 50) * 0.23f, 0});
        go->transform().SetLocalEulerAngles({0, 0, static_cast<float>(i * 7 % 360)});
        go->transform().SetLocalScale({0.4f, 0.4f, 1});
        auto* r = go->AddComponent<SpriteRenderer>();
        // Leaves of one layer share a texture, so batches stay long.
        r->SetSprite(sprites[(i / 500) % 2]);
        // Each run of 500 sprites gets one layer, so count must not exceed 2000; index 2000 would
        // read past the four names.
        r->SetSortingLayerName(layers[i / 500]);
        // Neighbouring sprites get different orders, so creation order is not draw order and the
        // sort has work to do.
        r->SetSortingOrder(i % 7);
        r->SetColor({1, 0.5f + 0.5f * static_cast<float>(i % 3) / 2, 0.3f, 1});
    }
}

void BM_Draw2000Sprites_Software(benchmark::State& state) {
    Screen::SetSize(1280, 720);
    std::unique_ptr<SdlRenderBackend> backend(SdlRenderBackend::CreateOffscreen(1280, 720));
    Graphics::SetBackend(backend.get());
    {
        // The inner scope ends the world's life while the backend is still installed.
        World w;
        BuildScene(w, 2000);
        auto& rs = w.System<RenderSystem>();
        for (auto _ : state) {
            backend->BeginFrame();
            rs.Render(*backend);
        }
        state.counters["drawCalls"] = backend->Stats().drawCalls;
        state.counters["uploads"] = backend->Stats().textureUploads;
        w.Clear();
    }
    // Graphics was given a raw pointer, so it is detached before the backend is freed.
    Graphics::SetBackend(nullptr);
    backend.reset();
    AssetDatabase::Get().Clear();
}
BENCHMARK(BM_Draw2000Sprites_Software)->Unit(benchmark::kMillisecond);

/// The engine's part alone (sorting, culling, vertices, batching) with a backend that draws nothing.
void BM_Draw2000Sprites_EngineOnly(benchmark::State& state) {
    Screen::SetSize(1280, 720);
    NullRenderBackend backend;
    Graphics::SetBackend(&backend);
    {
        World w;
        BuildScene(w, 2000);
        auto& rs = w.System<RenderSystem>();
        for (auto _ : state) {
            backend.BeginFrame();
            rs.Render(backend);
        }
        state.counters["drawCalls"] = backend.Stats().drawCalls;
        w.Clear();
    }
    Graphics::SetBackend(nullptr);
    AssetDatabase::Get().Clear();
}
BENCHMARK(BM_Draw2000Sprites_EngineOnly)->Unit(benchmark::kMillisecond);
} // namespace
