/*
 * Keeps plain pointer lists of the world's renderers, animators and particle systems, which
 * components join and leave themselves. RunStage advances animators first and particles second;
 * Render later draws each active camera in depth order, then the debug lines on top through the
 * main camera. A destroyed component must leave its lists at once, because both passes use the
 * pointers directly. One batcher is shared, so each pass begins and flushes it before the next.
 */
#include "Engine/Render/RenderSystem.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/World.h"
#include "Engine/Physics2D/PhysicsDebugDraw.h"
#include "Engine/Physics2D/PhysicsWorld2D.h"
#include "Engine/Render/Animator.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/DebugLines.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Render/RenderBackend.h"
#include "Engine/Render/Renderer.h"
#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Removes every copy of the pointer and does nothing if it is absent, so removing twice is
// harmless.
template <class T> void EraseFrom(std::vector<T*>& v, T* p) { v.erase(std::remove(v.begin(), v.end(), p), v.end()); }
} // namespace

void RenderSystem::RemoveRenderer(Renderer* r) { EraseFrom(renderers_, r); }
void RenderSystem::RemoveAnimator(Animator* a) { EraseFrom(animators_, a); }
void RenderSystem::RemoveParticles(ParticleSystem* p) { EraseFrom(particles_, p); }

// Separate tests rather than else-if: a ParticleSystem is also a Renderer and sits in both lists.
void RenderSystem::OnComponentDestroyed(Component& c) {
    if (auto* r = dynamic_cast<Renderer*>(&c)) RemoveRenderer(r);
    if (auto* a = dynamic_cast<Animator*>(&c)) RemoveAnimator(a);
    if (auto* p = dynamic_cast<ParticleSystem*>(&c)) RemoveParticles(p);
}

void RenderSystem::OnWorldClear() {
    renderers_.clear();
    animators_.clear();
    particles_.clear();
}

void RenderSystem::RunStage(FrameStage stage) {
    if (stage != FrameStage::Animation) return;
    // Copies: an animation event may enable or destroy animators and particle systems.
    auto animators = animators_;
    for (Animator* a : animators) {
        // Looks the pointer up in the live list before using it, since an earlier update may have
        // destroyed or disabled its object.
        if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) continue;
        World::SafeCall(a, "animator",
                        [&] { a->Update(a->UsesUnscaledTime() ? Time::UnscaledDeltaTime() : Time::DeltaTime()); });
    }
    // Copied only after the animators have run, so a particle system enabled by an animation event
    // is simulated in this same frame.
    auto particles = particles_;
    for (ParticleSystem* p : particles) {
        if (std::find(particles_.begin(), particles_.end(), p) == particles_.end()) continue;
        World::SafeCall(p, "particles", [&] { p->Simulate(Time::DeltaTime()); });
    }
}

std::vector<Renderer*> RenderSystem::SortedRenderers() const {
    struct Key {
        Renderer* r;
        int layer, order;
        float z;
        uint64_t seq;
    };
    std::vector<Key> keys;
    keys.reserve(renderers_.size());
    for (Renderer* r : renderers_)
        if (r->IsActiveAndEnabled())
            keys.push_back(
                {r, r->SortingLayerIndex(), r->SortingOrder(), r->transform().Position().z, r->CreationSeq()});
    // Layer decides first, then order, then depth. std::sort doesn't keep equal elements in place,
    // so the creation number settles ties and stops overlapping sprites from swapping between
    // frames.
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z; // farther first
        return a.seq < b.seq;
    });
    std::vector<Renderer*> out;
    out.reserve(keys.size());
    for (auto& k : keys) out.push_back(k.r);
    return out;
}

void RenderSystem::RenderCamera(RenderBackend& backend, Camera& camera) {
    CameraView view = camera.View(backend.Width(), backend.Height());
    // A view with no area or scale is skipped before the clip or background is touched.
    if (view.pixels.w <= 0 || view.pixels.h <= 0 || view.pixelsPerUnit <= 0) return;
    view.time = Time::TimeSinceStart();
    backend.SetClip(&view.pixels);
    if (camera.ClearsBackground()) backend.Clear(camera.BackgroundColor(), view.pixels);
    batch_.Begin(&backend);
    for (Renderer* r : SortedRenderers()) {
        World::SafeCall(r, "draw", [&] { r->Draw(batch_, view); });
        backend.Stats().items++;
    }
    // Must come before the clip is lifted, or geometry still in the batch would be drawn outside
    // this camera's area.
    batch_.Flush();
    backend.SetClip(nullptr);
}

void RenderSystem::Render(RenderBackend& backend) {
    std::vector<Camera*> cameras;
    for (Camera* c : world_.FindObjectsOfType<Camera>())
        if (c->IsActiveAndEnabled()) cameras.push_back(c);
    // Cameras with a higher depth draw later and so on top; equal depths keep the order in which
    // they were found.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->Depth() < b->Depth(); });
    // With no active camera nothing else would clear the target.
    if (cameras.empty()) backend.Clear(Color::Black(), {0, 0, backend.Width(), backend.Height()});
    for (Camera* c : cameras) RenderCamera(backend, *c);

    // The physics view joins the overlay while it is switched on.
    if (PhysicsDebugDraw::Enabled()) {
        if (auto* physics = world_.FindSystem<PhysicsWorld2D>())
            for (auto& l : physics->DebugDraw().Lines()) DebugLines::Add(l.a, l.b, l.color);
    }
    Camera* main = Camera::Main();
    if (main && !DebugLines::Lines().empty()) {
        CameraView view = main->View(backend.Width(), backend.Height());
        batch_.Begin(&backend);
        float hw = DebugLines::PixelWidth() * 0.5f;
        for (auto& l : DebugLines::Lines()) {
            Vec2 a = view.ToPixels(l.a), b = view.ToPixels(l.b);
            // Half the line width, at right angles to the line in pixels, so the thickness doesn't
            // change with zoom. Each line becomes a thin quad.
            Vec2 n = Vec2{-(b.y - a.y), b.x - a.x}.Normalized() * hw;
            Vec2 p[4] = {a + n, b + n, b - n, a - n};
            Vec2 uv[4] = {};
            batch_.Quad(nullptr, p, uv, l.color);
        }
        batch_.Flush();
    }
    // Cleared even when there is no main camera, so lines last one frame and don't pile up.
    DebugLines::Clear();
}

} // namespace Engine
