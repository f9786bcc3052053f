#pragma once
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/WorldSystem.h"
#include "Engine/Sequences/SequenceRunner.h"
#include <exception>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

/// All live scene objects and the order in which their hooks run. One world is current at a time.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();
    void MakeCurrent();

    /// A new active object (no components but its transform).
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    /// Destroys at the end of the frame, or after delay seconds of scaled time.
    void Destroy(GameObject* go, float delay = 0);
    void Destroy(Component* c, float delay = 0);
    /// Keeps a root object across scene loads.
    void DontDestroyOnLoad(GameObject* go);

    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (o->pendingDestroy_ || (!includeInactive && !o->ActiveInHierarchy())) continue;
            if (auto* c = o->GetComponent<T>()) return c;
        }
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_) {
            if (o->pendingDestroy_ || (!includeInactive && !o->ActiveInHierarchy())) continue;
            for (auto* c : o->GetComponents<T>()) out.push_back(c);
        }
        return out;
    }
    GameObject* FindObjectByName(const std::string& name) const;
    std::vector<GameObject*> RootObjects() const;
    size_t ObjectCount() const { return objects_.size(); }

    // The world's stages of a frame. App::Frame calls them one by one, in its written order, between
    // input and drawing; Update runs the same order for tests and tools that drive a world alone.
    /// Starts the frame's time (scaled, unscaled and real deltas).
    void BeginFrame(float unscaledDt, float realDt = -1);
    /// The physics steps due for the elapsed time, each with its physics-step calls and contacts.
    void RunFixedSteps();
    /// First-frame calls of new components, then every-frame calls.
    void RunBehaviours();
    /// Sequences waiting on the frame, then the systems' Frame hooks.
    void RunSequences();
    /// Every system's work at this stage (tweens, animation, camera rig, audio).
    void RunStage(FrameStage stage);
    /// Late-frame calls, then the systems' LateFrame hooks.
    void RunLateStage();

    /// One frame of the world in App::Frame's order: BeginFrame, fixed steps, behaviours, sequences,
    /// tweens, animation, late stage, camera rig, audio.
    void Update(float unscaledDt, float realDt = -1);
    /// End of frame: deferred destroys, then the pending scene change.
    void EndFrame();
    /// Update then EndFrame (tests and the headless loop).
    void Tick(float dt) {
        Update(dt);
        EndFrame();
    }
    /// Runs exactly one fixed step (physics-step calls, simulation, contacts, physics waits).
    void StepPhysics();
    void RunFor(float seconds, float frameDt = 1.f / 60.f);

    /// Destroys every object now, persistent ones included (tests, shutdown).
    void Clear();
    /// Destroys every non-persistent object now (scene change).
    void UnloadSceneObjects();

    // Systems.
    template <class T> T& System() {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        if (it != systemIndex_.end()) return *static_cast<T*>(it->second);
        auto p = std::make_unique<T>(*this);
        T* raw = p.get();
        systemIndex_[std::type_index(typeid(T))] = raw;
        systems_.push_back(std::move(p));
        SortSystems();
        return *raw;
    }
    template <class T> T* FindSystem() const {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }

    SequenceRunner& Sequences() { return sequences_; }

    // Used by the asset loader and game objects.
    /// Runs create and enable for every component under these roots that needs them, in execution order.
    void ActivateNew(const std::vector<GameObject*>& roots);
    void OnComponentAttached(Component* c, bool runHooks);
    void OnActiveChanged(GameObject& go, bool nowActive);
    void OnLayerChanged(GameObject& go);
    void SetCurrentSceneId(int id) { currentSceneId_ = id; }
    int CurrentSceneId() const { return currentSceneId_; }
    /// Hook for the scene manager: called at the end of the frame after destroys.
    void SetEndOfFrameHook(std::function<void()> hook) { endOfFrameHook_ = std::move(hook); }
    float PhysicsAccumulator() const { return accumulator_; }

    /// Calls f, logging an exception from it as an error so the frame goes on.
    template <class F> static void SafeCall(Component* c, const char* hook, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            LogHookFailure(c, hook, e.what());
        } catch (...) {
            LogHookFailure(c, hook, "unknown error");
        }
    }
    static void LogHookFailure(Component* c, const char* hook, const char* what);

private:
    friend class GameObject;
    void RunCreate(Component* c);
    void RunEnable(Component* c);
    void RunDisable(Component* c);
    void MergePending();
    void RunPendingStarts();
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void CompactLists();
    void SortSystems();
    void CollectComponents(GameObject* go, std::vector<Component*>& out);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> frameList_, fixedList_, lateList_, startPending_, pendingAdd_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    struct TimedDestroy {
        Handle<Object> target;
        bool isComponent;
        float at;
    };
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::vector<WorldSystem*> orderedSystems_;
    std::unordered_map<std::type_index, WorldSystem*> systemIndex_;
    SequenceRunner sequences_;
    std::function<void()> endOfFrameHook_;
    uint64_t nextCreationSeq_ = 1;
    float accumulator_ = 0;
    int currentSceneId_ = 1;
    bool listsDirty_ = false;
    World* previousCurrent_ = nullptr;
};

} // namespace Engine
