#pragma once
#include "Engine/Core/Vec3.h"
#include "Engine/Core/WorldSystem.h"
#include <vector>

namespace Engine {

class World;
class VirtualCamera;

/// Runs the virtual cameras after the late stage (FrameStage::CameraRig) and keeps the live
/// camera-shake impulses.
class CameraRigSystem final : public WorldSystem {
public:
    struct Impulse {
        Vec3 velocity;
        float frequency = 12, attack = 0.02f, sustain = 0.1f, decay = 0.4f;
        float start = 0;
    };
    explicit CameraRigSystem(World& world) : world_(world) {}
    void RunStage(FrameStage stage) override;
    void OnComponentDestroyed(Component& c) override;
    void OnWorldClear() override;

    void Add(VirtualCamera* v) { vcams_.push_back(v); }
    void Remove(VirtualCamera* v);
    void AddImpulse(Impulse i);
    /// Sum of the live impulses' displacement now (before a listener's gain).
    Vec3 ImpulseOffset() const;
    int LiveImpulses() const { return static_cast<int>(impulses_.size()); }
    /// The virtual camera that drives the output (highest priority, latest enabled on ties).
    VirtualCamera* Live() const;

private:
    World& world_;
    std::vector<VirtualCamera*> vcams_;
    std::vector<Impulse> impulses_;
    float clock_ = 0;
};

} // namespace Engine
