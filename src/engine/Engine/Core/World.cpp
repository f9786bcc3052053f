/*
 * Owns the game objects and takes their components through create, enable, first frame, the
 * per-frame hooks, disable and destroy. Hooks may create or destroy things at any point, so new
 * components wait in pending lists for RunPendingStarts and MergePending, while Destroy only
 * queues and EndFrame carries it out. The run lists hold raw pointers, which stay valid because
 * dead components are merely marked until CompactLists frees them. A full frame is Update followed
 * by EndFrame.
 */
#include "Engine/Core/World.h"
#include "Engine/Core/Mathf.h"
#include "Engine/Core/Time.h"
#include <algorithm>

namespace Engine {

namespace {
World* g_current = nullptr;

// Creation order breaks ties, so components of equal execution order run in a fixed, repeatable
// sequence.
bool OrderLess(const Component* a, const Component* b) {
    if (a->ExecutionOrder() != b->ExecutionOrder()) return a->ExecutionOrder() < b->ExecutionOrder();
    return a->CreationSeq() < b->CreationSeq();
}
} // namespace

// A new world becomes the current one and remembers its predecessor, which the destructor puts
// back only if this world is still current.
World::World() {
    previousCurrent_ = g_current;
    g_current = this;
}

World::~World() {
    // Runs while the systems still exist, since clearing and destroying notify them through the
    // raw pointers in orderedSystems_.
    Clear();
    systems_.clear();
    if (g_current == this) g_current = previousCurrent_;
}

// Needs a current world; use CurrentOrNull where there may be none.
World& World::Current() { return *g_current; }
World* World::CurrentOrNull() { return g_current; }
void World::MakeCurrent() { g_current = this; }

void World::LogHookFailure(Component* c, const char* hook, const char* what) {
    std::string who = c ? c->TypeName() + " on " + c->gameObject().Name() : std::string("?");
    Log::Error(std::string("Exception in ") + hook + " of " + who + ": " + what);
}

GameObject* World::CreateObject(const std::string& name, Transform* parent) {
    auto go = std::make_unique<GameObject>(*this, name);
    GameObject* raw = go.get();
    raw->sceneId_ = currentSceneId_;
    objects_.push_back(std::move(go));
    if (parent) {
        // Links directly instead of through SetParent, so the new object keeps its default local
        // pose and appears at the parent, not at the world origin.
        raw->transform_.parent_ = parent;
        parent->children_.push_back(&raw->transform_);
        raw->transform_.Invalidate();
        raw->RefreshActive();
    }
    return raw;
}

void World::SortSystems() {
    orderedSystems_.clear();
    for (auto& s : systems_) orderedSystems_.push_back(s.get());
    // Stable, so systems of equal order keep the order they have in systems_.
    std::stable_sort(orderedSystems_.begin(), orderedSystems_.end(),
                     [](WorldSystem* a, WorldSystem* b) { return a->Order() < b->Order(); });
}

void World::OnComponentAttached(Component* c, bool runHooks) {
    // Set before any hook runs, because the sorted lists use it to break ties. With runHooks
    // false, the hooks are left for a later call such as ActivateNew.
    c->creationSeq_ = nextCreationSeq_++;
    if (!runHooks) return;
    GameObject& go = c->gameObject();
    if (go.ActiveInHierarchy()) {
        RunCreate(c);
        // Asked again because OnCreate may have disabled, deactivated or destroyed the component.
        if (c->Enabled() && go.ActiveInHierarchy() && !c->state_.destroying) RunEnable(c);
    }
}

void World::RunCreate(Component* c) {
    if (c->state_.created) return;
    // Set before the hook, so a hook that leads back here cannot create the component twice.
    c->state_.created = true;
    if (!c->state_.inLists) {
        c->state_.inLists = true;
        // Queued for both lists: pendingAdd_ leads to the frame, physics and late lists,
        // startPending_ to OnFirstFrame.
        pendingAdd_.push_back(c);
        startPending_.push_back(c);
    }
    SafeCall(c, "create", [&] { c->OnCreate(); });
}

void World::RunEnable(Component* c) {
    // This flag pairs the hooks: OnEnable is not repeated without an OnDisable between, and
    // OnDisable does not run for a component that was never enabled.
    if (c->state_.enabledCalled) return;
    c->state_.enabledCalled = true;
    SafeCall(c, "enable", [&] { c->OnEnable(); });
}

void World::RunDisable(Component* c) {
    if (!c->state_.enabledCalled) return;
    c->state_.enabledCalled = false;
    SafeCall(c, "disable", [&] { c->OnDisable(); });
}

void World::CollectComponents(GameObject* go, std::vector<Component*>& out) {
    if (!go->ActiveInHierarchy()) return; // inactive objects are created when first activated
    // A parent's components are listed before those of its children, an order the stable sort in
    // ActivateNew keeps for equal execution orders.
    for (auto& c : go->components_) out.push_back(c.get());
    for (auto* ch : go->transform_.Children()) CollectComponents(&ch->gameObject(), out);
}

void World::ActivateNew(const std::vector<GameObject*>& roots) {
    std::vector<Component*> comps;
    for (auto* r : roots) CollectComponents(r, comps);
    std::stable_sort(comps.begin(), comps.end(),
                     [](const Component* a, const Component* b) { return a->ExecutionOrder() < b->ExecutionOrder(); });
    // Handles, not pointers, because a hook of one component may destroy another that is still
    // waiting in this batch.
    std::vector<Handle<Component>> handles(comps.begin(), comps.end());
    for (auto& h : handles) {
        Component* c = h.Get();
        if (!c || c->state_.destroying || !c->gameObject().ActiveInHierarchy()) continue;
        RunCreate(c);
        if (c->Enabled() && c->gameObject().ActiveInHierarchy() && !c->state_.destroying) RunEnable(c);
    }
    for (auto* r : roots) (void)r;
}

void World::OnActiveChanged(GameObject& go, bool nowActive) {
    if (nowActive) {
        std::vector<Handle<Component>> comps;
        for (auto& c : go.components_) comps.emplace_back(c.get());
        for (auto& h : comps) {
            Component* c = h.Get();
            if (!c || c->state_.destroying || !go.ActiveInHierarchy()) continue;
            RunCreate(c);
            if (c->Enabled() && go.ActiveInHierarchy()) RunEnable(c);
        }
    } else {
        // By index with the size read anew each turn, since a disable hook may add components and
        // move the array.
        for (size_t i = 0; i < go.components_.size(); ++i) {
            Component* c = go.components_[i].get();
            RunDisable(c);
            sequences_.StopAllOwnedBy(c);
        }
    }
    // Systems hear of the change after the component hooks have run.
    for (auto* s : orderedSystems_) s->OnObjectActivationChanged(go);
}

void World::OnLayerChanged(GameObject& go) {
    for (auto* s : orderedSystems_) s->OnObjectLayerChanged(go);
}

void World::Destroy(GameObject* go, float delay) {
    if (!go || go->pendingDestroy_) return;
    if (delay > 0) {
        // Due by scaled time, so a time scale of 0 holds it back. The object is not marked as
        // pending until it falls due.
        timedDestroys_.push_back({Handle<Object>(go), false, Time::TimeSinceStart() + delay});
        return;
    }
    // Makes a second Destroy do nothing and hides the object from FindObjectByName and RootObjects
    // at once, though it lives on until EndFrame.
    go->pendingDestroy_ = true;
    destroyQueue_.push_back(go);
}

void World::Destroy(Component* c, float delay) {
    if (!c || c->state_.destroying) return;
    if (dynamic_cast<Transform*>(c)) {
        Log::Warning("A transform cannot be destroyed on its own; destroy its object instead.");
        return;
    }
    if (delay > 0) {
        timedDestroys_.push_back({Handle<Object>(c), true, Time::TimeSinceStart() + delay});
        return;
    }
    componentDestroyQueue_.push_back(c);
    // Set at once, so the component gets no first frame and is not merged into the run lists while
    // it waits.
    c->state_.destroying = true;
}

void World::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    // UnloadSceneObjects checks the flag on roots alone, so on a child it would have no effect.
    if (go->transform_.Parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects: " + go->Name());
        return;
    }
    go->persistent_ = true;
}

GameObject* World::FindObjectByName(const std::string& name) const {
    for (auto& o : objects_)
        if (!o->pendingDestroy_ && o->Name() == name) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->transform_.Parent() && !o->pendingDestroy_) out.push_back(o.get());
    return out;
}

// Moves waiting components into the sorted run lists. It is called before a list is walked, not
// from RunCreate, so that creating a component inside a hook does not shift the entries being
// walked.
void World::MergePending() {
    if (pendingAdd_.empty()) return;
    auto addTo = [](std::vector<Component*>& list, Component* c) {
        if (list.empty() || OrderLess(list.back(), c))
            list.push_back(c);
        else
            list.insert(std::upper_bound(list.begin(), list.end(), c, OrderLess), c);
    };
    for (auto* c : pendingAdd_) {
        if (!c->Alive() || c->state_.destroying) continue;
        if (c->WantsFrame()) addTo(frameList_, c);
        if (c->WantsPhysicsStep()) addTo(fixedList_, c);
        if (c->WantsLateFrame()) addTo(lateList_, c);
    }
    pendingAdd_.clear();
}

void World::RunPendingStarts() {
    if (startPending_.empty()) return;
    // Starting may create components that also need their first frame: loop over a snapshot.
    std::vector<Component*> batch;
    // Components created by the hooks below go into the emptied list and start on the next call.
    batch.swap(startPending_);
    std::stable_sort(batch.begin(), batch.end(), OrderLess);
    std::vector<Component*> keep;
    for (auto* c : batch) {
        if (c->state_.destroying) continue;
        if (c->state_.started) continue;
        if (!c->IsActiveAndEnabled()) {
            // Inactive or disabled components stay in line, so OnFirstFrame comes only once they
            // are really running.
            keep.push_back(c);
            continue;
        }
        c->state_.started = true;
        SafeCall(c, "first frame", [&] { c->OnFirstFrame(); });
    }
    startPending_.insert(startPending_.end(), keep.begin(), keep.end());
}

void World::StepPhysics() {
    // Before BeginFixedStep, so that first frames see the frame's delta time and not the fixed
    // one, and before the loop, so that new components can take part in this step.
    RunPendingStarts();
    MergePending();
    Time::BeginFixedStep();
    size_t n = fixedList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = fixedList_[i];
        // The flag is tested again because a component that no longer wants steps stays in the
        // list until the next CompactLists.
        if (!c->wantsPhysicsStep_ || !c->state_.started || !c->IsActiveAndEnabled()) continue;
        SafeCall(c, "physics step", [&] { c->OnPhysicsStep(); });
    }
    // A copy: a step's contact handlers may make the world's first system of a kind (a leaf's first
    // sound makes the audio system), which re-sorts the list.
    std::vector<WorldSystem*> systems = orderedSystems_;
    for (auto* s : systems) s->FixedStep();
    sequences_.RunAfterPhysicsStep();
    Time::EndFixedStep();
}

void World::BeginFrame(float unscaledDt, float realDt) {
    // A negative realDt means that no separate real time was measured.
    Time::BeginFrame(unscaledDt, realDt < 0 ? unscaledDt : realDt);
}

void World::RunFixedSteps() {
    float fixed = Time::FixedDeltaTime();
    // Unspent time carries over: with steps of 0.02, a frame of 0.05 runs two steps and leaves
    // 0.01 for the next. The delta is scaled, so a time scale of 0 runs none.
    accumulator_ += Time::DeltaTime();
    // Never more than a third of a second of steps in one frame (the frame delta is already clamped).
    int guard = Mathf::SaturateToInt(Time::MaximumDeltaTime() / fixed) + 1;
    // The small tolerance lets a step run when rounding leaves the sum just short of it; the tiny
    // negative rest this can leave is reset below.
    while (accumulator_ >= fixed - 1e-6f && guard-- > 0) {
        accumulator_ -= fixed;
        StepPhysics();
    }
    if (accumulator_ < 0) accumulator_ = 0;
}

void World::RunBehaviours() {
    // Repeated here for components that the fixed steps have created.
    RunPendingStarts();
    MergePending();
    size_t n = frameList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = frameList_[i];
        if (!c->wantsFrame_ || !c->state_.started || !c->IsActiveAndEnabled()) continue;
        SafeCall(c, "frame", [&] { c->OnFrame(); });
    }
}

void World::RunSequences() { sequences_.RunFrame(); }

void World::RunStage(FrameStage stage) {
    // By index: a stage may add a system (a tween's callback making the first animator, say).
    for (size_t i = 0; i < orderedSystems_.size(); ++i) orderedSystems_[i]->RunStage(stage);
}

void World::RunLateStage() {
    // No RunPendingStarts here: a component created since RunBehaviours joins the list but is
    // skipped as not started, so its first late frame comes in the next frame.
    MergePending();
    size_t n = lateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = lateList_[i];
        if (!c->wantsLateFrame_ || !c->state_.started || !c->IsActiveAndEnabled()) continue;
        SafeCall(c, "late frame", [&] { c->OnLateFrame(); });
    }
    // A copy, as in StepPhysics, because a system's late work may add another system.
    std::vector<WorldSystem*> systems = orderedSystems_;
    for (auto* s : systems) s->LateFrame();
}

// The stage order is the contract: physics before behaviours, tweens and animation before late
// frames, and the camera rig after them, so it sees final positions. Queued destroys are not
// handled here but in EndFrame.
void World::Update(float unscaledDt, float realDt) {
    BeginFrame(unscaledDt, realDt);
    RunFixedSteps();
    RunBehaviours();
    RunSequences();
    RunStage(FrameStage::Tweens);
    RunStage(FrameStage::Animation);
    RunLateStage();
    RunStage(FrameStage::CameraRig);
    RunStage(FrameStage::Audio);
}

void World::RunFor(float seconds, float frameDt) {
    // The added half keeps a quotient such as 49.9999 from losing its last frame.
    int frames = Mathf::SaturateToInt(seconds / frameDt + 0.5f);
    for (int i = 0; i < frames; ++i) Tick(frameDt);
}

void World::DestroyComponentNow(Component* c) {
    c->state_.destroying = true;
    RunDisable(c);
    sequences_.StopAllOwnedBy(c);
    sequences_.CancelInvokes(c);
    // A component that was never created gets no destroy hook.
    if (c->state_.created) SafeCall(c, "destroy", [&] { c->OnDestroy(); });
    for (auto* s : orderedSystems_) s->OnComponentDestroyed(*c);
    // Only marks it; the memory stays until CompactLists, so pointers in the run lists can still
    // be tested.
    c->MarkDead();
    listsDirty_ = true;
}

void World::DestroyNow(GameObject* go) {
    // Children first are disabled after their parent, as a deactivation would.
    std::vector<GameObject*> subtree;
    std::vector<Transform*> stack{&go->transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        subtree.push_back(&t->gameObject());
        // Pushed in reverse so that children are popped in sibling order, each parent before its
        // children.
        for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) stack.push_back(*it);
    }
    for (auto* o : subtree) {
        o->pendingDestroy_ = true;
        // The whole subtree is disabled before any OnDestroy runs, so no destroy hook meets a
        // relative that is still enabled.
        for (auto& c : o->components_) RunDisable(c.get());
    }
    for (auto* o : subtree)
        for (auto& c : o->components_) c->state_.destroying = true;
    for (auto* o : subtree)
        for (auto& c : o->components_) {
            sequences_.StopAllOwnedBy(c.get());
            sequences_.CancelInvokes(c.get());
            if (c->state_.created && c->Alive()) SafeCall(c.get(), "destroy", [&] { c->OnDestroy(); });
        }
    for (auto* o : subtree) {
        for (auto& c : o->components_) {
            for (auto* s : orderedSystems_) s->OnComponentDestroyed(*c);
            c->MarkDead();
        }
        // The transform is a member of the object and not an entry in components_, so the loop
        // above does not reach it.
        static_cast<Component&>(o->transform_).MarkDead();
        o->MarkDead();
    }
    // Only the top of the subtree has a parent that lives on; the links below it die together with
    // their objects.
    if (Transform* p = go->transform_.parent_) {
        auto& v = p->children_;
        v.erase(std::remove(v.begin(), v.end(), &go->transform_), v.end());
        go->transform_.parent_ = nullptr;
    }
    listsDirty_ = true;
}

// Drops dead or no longer interested components from the lists, then frees what is dead. The lists
// must be cleaned first, as they hold raw pointers, and this must not run while one of them is
// being walked.
void World::CompactLists() {
    auto dead = [](Component* c) { return !c->Alive(); };
    auto compact = [&](std::vector<Component*>& v, bool (Component::*wants)() const) {
        v.erase(std::remove_if(v.begin(), v.end(), [&](Component* c) { return dead(c) || !(c->*wants)(); }), v.end());
    };
    compact(frameList_, &Component::WantsFrame);
    compact(fixedList_, &Component::WantsPhysicsStep);
    compact(lateList_, &Component::WantsLateFrame);
    startPending_.erase(std::remove_if(startPending_.begin(), startPending_.end(), dead), startPending_.end());
    pendingAdd_.erase(std::remove_if(pendingAdd_.begin(), pendingAdd_.end(), dead), pendingAdd_.end());
    // Delete dead objects and components.
    for (auto& o : objects_)
        if (o->Alive()) o->RemoveDestroyedComponents();
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::unique_ptr<GameObject>& o) { return !o->Alive(); }),
                   objects_.end());
    listsDirty_ = false;
}

void World::EndFrame() {
    // Timed destroys that are due join this frame's queue.
    if (!timedDestroys_.empty()) {
        float t = Time::TimeSinceStart();
        for (auto& td : timedDestroys_) {
            Object* o = td.target.Get();
            if (!o || td.at > t) continue;
            if (td.isComponent)
                Destroy(static_cast<Component*>(o));
            else
                Destroy(static_cast<GameObject*>(o));
            // Emptying the handle marks the entry as done, so the erase below removes it along
            // with those whose target is already gone.
            td.target.Reset();
        }
        timedDestroys_.erase(std::remove_if(timedDestroys_.begin(), timedDestroys_.end(),
                                            [](const TimedDestroy& td) { return !td.target.Get(); }),
                             timedDestroys_.end());
    }
    // Destroy hooks may destroy more: loop until the queues are empty.
    int rounds = 0;
    // Limited to 64 rounds so that hooks that keep destroying new objects cannot hang the frame;
    // the rest waits for the next EndFrame.
    while ((!destroyQueue_.empty() || !componentDestroyQueue_.empty()) && rounds++ < 64) {
        // Taken out first, since destroy hooks may add to the queue while this batch is walked.
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto* c : comps)
            if (c->Alive()) DestroyComponentNow(c);
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto* go : objs)
            if (go->Alive()) DestroyNow(go);
    }
    if (listsDirty_) CompactLists();
    if (endOfFrameHook_) {
        // Called through a copy, so the hook may replace or clear endOfFrameHook_ while it runs.
        auto hook = endOfFrameHook_;
        hook();
    }
}

void World::UnloadSceneObjects() {
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->transform_.Parent() && !o->persistent_ && o->Alive()) roots.push_back(o.get());
    // Disable the whole old scene first, then destroy it, as a scene unload does.
    for (auto* r : roots) {
        std::vector<Transform*> stack{&r->transform_};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            for (auto& c : t->gameObject().components_) RunDisable(c.get());
            for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) stack.push_back(*it);
        }
    }
    for (auto* r : roots) {
        r->pendingDestroy_ = true;
        DestroyNow(r);
    }
    // Objects queued before the unload may have died in it and must leave the queue before
    // CompactLists frees them. Living ones, such as persistent objects, stay queued.
    destroyQueue_.erase(
        std::remove_if(destroyQueue_.begin(), destroyQueue_.end(), [](GameObject* g) { return !g->Alive(); }),
        destroyQueue_.end());
    CompactLists();
}

void World::Clear() {
    // Systems are told first, while the objects they may refer to are still alive. Persistent
    // objects are destroyed here as well.
    for (auto* s : orderedSystems_) s->OnWorldClear();
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->transform_.Parent() && o->Alive()) roots.push_back(o.get());
    for (auto* r : roots) DestroyNow(r);
    // These queues hold raw pointers to objects that CompactLists is about to free.
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    timedDestroys_.clear();
    sequences_.Clear();
    CompactLists();
    frameList_.clear();
    fixedList_.clear();
    lateList_.clear();
    startPending_.clear();
    pendingAdd_.clear();
}

} // namespace Engine
