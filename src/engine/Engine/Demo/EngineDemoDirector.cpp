/*
 * The first frame starts one sequence that spawns a row of objects, punches the marker if there is
 * one, then invokes the callbacks and stores a run count. Each step waits for the one before it.
 */
#include "Engine/Demo/EngineDemoDirector.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Transform.h"
#include "Engine/Platform/PreferenceStore.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Scenes/SceneLoader.h"
#include "Engine/Tween/Tweens.h"
#include <cstdlib>
#include <memory>

namespace Engine {

KELO_REGISTER_TYPE(EngineDemoDirector);

void EngineDemoDirector::OnFirstFrame() { StartSequence(Run()); }

Sequence EngineDemoDirector::Run() {
    for (int i = 0; i < spawnCount; ++i) {
        if (GameObject* go = SceneLoader::Instantiate(spawnTemplate, &transform())) {
            // Centres the row on the parent: with spawnCount 3, x runs -1, 0, 1.
            go->transform().SetLocalPosition({static_cast<float>(i) - (spawnCount - 1) * 0.5f, 0, 0});
            ++spawned;
        }
        co_await WaitSeconds{spawnInterval};
    }
    if (Transform* m = marker.Get()) {
        // Shared, not a local: the tween may outlive this sequence.
        auto punched = std::make_shared<bool>(false);
        Tweens::PunchScale(*m, {0.3f, 0.3f, 0}, 0.5f, 6, 1).OnComplete([punched] { *punched = true; });
        // Stays valid across the wait because punched lives in the coroutine frame.
        bool* done = punched.get();
        // Losing the marker also ends the wait, so onFinished still runs.
        co_await WaitUntil{[done, this] { return *done || !marker.Get(); }};
    }
    onFinished.Invoke();
    int runs = std::atoi(PreferenceStore::GetString("engine_demo_runs", "0").c_str());
    PreferenceStore::SetString("engine_demo_runs", std::to_string(runs + 1));
    finished = true;
    Log::Info("EngineDemo: finished after spawning " + std::to_string(spawned));
}

} // namespace Engine
