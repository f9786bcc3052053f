#pragma once

namespace Engine {

class GameObject;
class Component;

/// An engine module that takes part in the world's tick (physics, tweens, animators, camera rig, ...).
/// Each hook runs at its fixed place in the frame; see World::Update.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    /// Lower runs first within a stage.
    virtual int Order() const { return 0; }
    /// Simulate one fixed step and deliver its contacts.
    virtual void FixedStep() {}
    /// After the frame calls and sequences (tweens, animators, particles).
    virtual void Frame() {}
    /// After the late-frame calls (camera rig).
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
