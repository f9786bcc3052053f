#pragma once
#include "Engine/Core/Handle.h"
#include "Engine/Core/Object.h"
#include <functional>
#include <string>

namespace Engine {

class GameObject;
class Transform;
class Archive;
class Collider2D;
struct Collision2D;
struct PointerEventData;
class Sequence;
class SequenceHandle;

/// Something attached to a game object. Behaviour hooks are virtual; the defaults do nothing.
/// Hook names: create, enable, disable, first frame, frame, physics step, late frame, destroy.
class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool CompareTag(const std::string& tag) const;
    int ExecutionOrder() const { return executionOrder_; }

    /// Serialised fields (read from scenes and templates, written for clones).
    virtual void Reflect(Archive& ar) {}

    // Lifecycle hooks.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnFirstFrame() {}
    virtual void OnFrame() { wantsFrame_ = false; }
    virtual void OnPhysicsStep() { wantsPhysicsStep_ = false; }
    virtual void OnLateFrame() { wantsLateFrame_ = false; }
    virtual void OnDestroy() {}

    // Contacts, delivered after each physics step (never from inside the physics engine).
    virtual void OnTriggerBegin(Collider2D& other) {}
    virtual void OnTriggerStay(Collider2D& other) { wantsTriggerStay_ = false; }
    virtual void OnTriggerEnd(Collider2D& other) {}
    virtual void OnContactBegin(const Collision2D& contact) {}
    virtual void OnContactStay(const Collision2D& contact) { wantsContactStay_ = false; }
    virtual void OnContactEnd(const Collision2D& contact) {}

    // Pointer events on a world collider of this object (mouse or touch through the main camera).
    virtual void OnPointerDown(const PointerEventData& e) {}
    virtual void OnPointerUp(const PointerEventData& e) {}
    virtual void OnPointerClick(const PointerEventData& e) {}
    virtual void OnPointerEnter(const PointerEventData& e) {}
    virtual void OnPointerExit(const PointerEventData& e) {}

    /// Named animation event or operation dispatch; returns false when the name is unknown here.
    virtual bool ReceiveEvent(const std::string& name, const std::string& arg) { return false; }

    // Timed sequences owned by this component: they stop when its object is deactivated or destroyed.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(const SequenceHandle& handle);
    void StopAllSequences();
    /// Calls fn after delay seconds of scaled time, unless this component is disabled or destroyed by then.
    void Invoke(std::function<void()> fn, float delay);
    void CancelInvoke();
    bool IsInvoking() const;

    // Internal state for the world.
    struct LifeState {
        bool created = false;       // create hook ran
        bool enabledCalled = false; // enable hook ran and disable has not
        bool started = false;       // first-frame hook ran
        bool destroying = false;
        bool inLists = false;
    };
    LifeState& State() { return state_; }
    bool WantsFrame() const { return wantsFrame_; }
    bool WantsPhysicsStep() const { return wantsPhysicsStep_; }
    bool WantsLateFrame() const { return wantsLateFrame_; }
    /// False once the default (empty) stay hook has run: most components never listen to stays,
    /// and the pairs of a settled leaf pile would otherwise call every one of them each step.
    bool WantsTriggerStay() const { return wantsTriggerStay_; }
    bool WantsContactStay() const { return wantsContactStay_; }
    uint64_t CreationSeq() const { return creationSeq_; }

protected:
    /// Types may set their order in their constructor (lower runs first).
    void SetExecutionOrder(int order) { executionOrder_ = order; }

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool wantsFrame_ = true, wantsPhysicsStep_ = true, wantsLateFrame_ = true;
    bool wantsTriggerStay_ = true, wantsContactStay_ = true;
    int executionOrder_ = 0;
    uint64_t creationSeq_ = 0;
    LifeState state_;
};

/// A component with an enabled switch that scripts toggle (kept as its own name for readability).
class Behaviour : public Component {};

} // namespace Engine
