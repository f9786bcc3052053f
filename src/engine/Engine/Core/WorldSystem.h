#pragma once

namespace Engine {

class GameObject;
class Component;

/// The places in a frame where an engine system does its per-frame work. App::Frame runs them in
/// this order, between the world's own stages (behaviours, sequences, late stage); World::Update
/// runs the same order for tests.
enum class FrameStage {
    Tweens,    // after the behaviours and sequences
    Animation, // animators and particle systems
    CameraRig, // after the late stage
    Audio,     // sound positions, once volumes and positions are final
};

/// An engine module that takes part in the world's tick (physics, tweens, animators, camera rig, ...).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    /// Lower runs first among the systems' fixed steps (physics before the others).
    virtual int Order() const { return 0; }
    /// Simulate one fixed step and deliver its contacts.
    virtual void FixedStep() {}
    /// This system's work at a stage of the frame; stages it has no work at are ignored.
    virtual void RunStage(FrameStage stage) {}
    /// In the late stage, after the late-frame calls (the physics debug view).
    virtual void LateFrame() {}
    /// A component is about to go away (before it is deleted).
    virtual void OnComponentDestroyed(Component& c) {}
    /// An object's active-in-hierarchy state or layer changed.
    virtual void OnObjectActivationChanged(GameObject& go) {}
    virtual void OnObjectLayerChanged(GameObject& go) {}
    /// The world is being cleared.
    virtual void OnWorldClear() {}
};

} // namespace Engine
