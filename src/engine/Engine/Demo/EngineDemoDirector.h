#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Reflection/CallbackList.h"
#include "Engine/Sequences/Sequence.h"
#include <string>

namespace Engine {

/// Drives the engine demo: spawns template instances over time, punches a marker, then runs its
/// callback list and records the run in the preference store.
class EngineDemoDirector : public Behaviour {
public:
    void Reflect(Archive& ar) override {
        ar("spawnTemplate", spawnTemplate);
        ar("spawnCount", spawnCount);
        ar("spawnInterval", spawnInterval);
        ar("marker", marker);
        ar("onFinished", onFinished);
    }
    void OnFirstFrame() override;

    std::string spawnTemplate;
    int spawnCount = 3;
    float spawnInterval = 0.25f;
    Handle<Transform> marker;
    CallbackList onFinished;
    int spawned = 0;
    bool finished = false;

private:
    Sequence Run();
};

} // namespace Engine
