#pragma once
#include "Engine/Core/WorldSystem.h"
#include "Engine/Render/DrawBatcher.h"
#include <vector>

namespace Engine {

class World;
class Renderer;
class Animator;
class ParticleSystem;
class RenderBackend;
class Camera;

/// Advances animators and particles every frame (FrameStage::Animation, with or without a backend)
/// and draws the world's renderers through each camera.
class RenderSystem final : public WorldSystem {
public:
    explicit RenderSystem(World& world) : world_(world) {}
    void RunStage(FrameStage stage) override;
    void OnComponentDestroyed(Component& c) override;
    void OnWorldClear() override;

    void AddRenderer(Renderer* r) { renderers_.push_back(r); }
    void RemoveRenderer(Renderer* r);
    void AddAnimator(Animator* a) { animators_.push_back(a); }
    void RemoveAnimator(Animator* a);
    void AddParticles(ParticleSystem* p) { particles_.push_back(p); }
    void RemoveParticles(ParticleSystem* p);

    /// Enabled renderers in draw order (back to front).
    std::vector<Renderer*> SortedRenderers() const;
    /// Draws every camera of the world into the backend (begin, clear, draw; no present).
    void Render(RenderBackend& backend);
    /// Draws through one camera.
    void RenderCamera(RenderBackend& backend, Camera& camera);

private:
    World& world_;
    std::vector<Renderer*> renderers_;
    std::vector<Animator*> animators_;
    std::vector<ParticleSystem*> particles_;
    DrawBatcher batch_;
};

} // namespace Engine
