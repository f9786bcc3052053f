/*
 * Picks one live camera in each camera-rig stage and updates it, while ageing the shake impulses
 * on a private clock. Cameras register themselves when enabled, and the updated camera reads the
 * shake back through ImpulseOffset. The list holds plain pointers, so destroyed cameras have to be
 * removed here.
 */
#include "Engine/CameraRig/CameraRigSystem.h"
#include "Engine/CameraRig/VirtualCamera.h"
#include "Engine/Core/Mathf.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/World.h"
#include <algorithm>
#include <cmath>

namespace Engine {

void CameraRigSystem::Remove(VirtualCamera* v) {
    vcams_.erase(std::remove(vcams_.begin(), vcams_.end(), v), vcams_.end());
}

void CameraRigSystem::OnComponentDestroyed(Component& c) {
    if (auto* v = dynamic_cast<VirtualCamera*>(&c)) Remove(v);
}

void CameraRigSystem::OnWorldClear() {
    vcams_.clear();
    impulses_.clear();
}

void CameraRigSystem::AddImpulse(Impulse i) {
    // Overwrites any start the caller set, since ages are measured on clock_.
    i.start = clock_;
    impulses_.push_back(i);
}

Vec3 CameraRigSystem::ImpulseOffset() const {
    Vec3 sum;
    for (auto& i : impulses_) {
        float t = clock_ - i.start;
        // With the default times, an impulse aged 0.32 s is halfway through its decay: 1 - 0.2 /
        // 0.4 = 0.5, squared below to 0.25.
        float env = t < i.attack               ? (i.attack > 0 ? t / i.attack : 1.f)
                    : t < i.attack + i.sustain ? 1.f
                    : i.decay > 0              ? Mathf::Clamp01(1 - (t - i.attack - i.sustain) / i.decay)
                                               : 0.f;
        env *= env; // eases out of the decay
        float phase = 2 * Mathf::PI * i.frequency * t;
        // Mostly along the velocity, with a little sideways wobble so it reads as a shake.
        Vec3 side{-i.velocity.y, i.velocity.x, 0};
        sum += i.velocity * (std::sin(phase) * env) + side * (0.25f * std::sin(phase * 1.7f + 1.f) * env);
    }
    return sum;
}

VirtualCamera* CameraRigSystem::Live() const {
    VirtualCamera* best = nullptr;
    // The >= lets the camera added later win a tie; the result is null when none is active.
    for (VirtualCamera* v : vcams_)
        if (v->IsActiveAndEnabled() && (!best || v->Priority() >= best->Priority())) best = v;
    return best;
}

void CameraRigSystem::RunStage(FrameStage stage) {
    if (stage != FrameStage::CameraRig) return;
    float dt = Time::DeltaTime();
    clock_ += dt;
    // With the default times an impulse is dropped after 0.02 + 0.1 + 0.4 = 0.52 s.
    impulses_.erase(std::remove_if(impulses_.begin(), impulses_.end(),
                                   [&](const Impulse& i) { return clock_ - i.start > i.attack + i.sustain + i.decay; }),
                    impulses_.end());
    if (VirtualCamera* v = Live()) World::SafeCall(v, "camera rig", [&] { v->UpdateRig(dt, clock_); });
}

} // namespace Engine
