/*
 * Gives each bubble its own size, gravity, push, drag and lifetime, then ends it through a single
 * pop path. Initialize starts the growth and schedules Pop; a touch may call Pop earlier. Pop
 * disables the collider and hides the picture at once, but destroys the object only after a delay,
 * so that particles and sound can finish.
 */
#include "Game/Bubble/Bubble.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Mathf.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/World.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"
#include "Game/Bubble/BubbleVisual.h"

using namespace Engine;

void Bubble::Reflect(Archive& ar) {
    ar("rb", rb);
    ar("col", col);
    ar("spawnImpulse", spawnImpulse);
    ar("spawnImpulseVariation", spawnImpulseVariation);
    ar("sizeAdditionToLinearDrag", sizeAdditionToLinearDrag);
    ar("lifetime", lifetime);
    ar("lifetimeVariation", lifetimeVariation);
    ar("visual", visual);
    ar("popParticles", popParticles);
    ar("popAudioSource", popAudioSource);
}

// Meant to run once per bubble: scale, gravity and drag are read from their current values and
// then changed, so a second call would build on the first.
void Bubble::Initialize(Vec2 direction) {
    initialLocalScale = transform().LocalScale();
    float r = Random::Value();
    // With a start scale of 0.5 and r = 0.25 the bubble grows to 0.625. The same r sets the extra
    // drag below, which ties drag to size.
    targetLocalScale = Vec3::Lerp(initialLocalScale, Vec3{1, 1, 1}, r);
    scaleTween_ = Tweens::Scale(transform(), targetLocalScale, GrowDuration);

    if (rb) {
        // Some bubbles sink, some rise.
        float g = rb->GravityScale();
        rb->SetGravityScale(Random::Range(-g, g));
        float impulse = spawnImpulse + Random::Range(-spawnImpulseVariation, spawnImpulseVariation);
        rb->AddForce(direction.Normalized() * impulse, ForceMode2D::Impulse);
        // Bigger bubbles slow down sooner.
        rb->SetDrag(rb->Drag() + r * sizeAdditionToLinearDrag);
    }
    if (visual) visual->Initialize();

    drawnLifetime_ = lifetime + Random::Range(-lifetimeVariation, lifetimeVariation);
    Invoke([this] { Pop(); }, drawnLifetime_);
}

void Bubble::Pop() {
    // A touch and the lifetime timer can both arrive here; only the first counts.
    if (popped) return;
    popped = true;
    if (col) col->SetEnabled(false);
    // Growth stops here, so the bubble keeps the size that the burst radius is read from.
    scaleTween_.Kill();

    GameObject* self = &gameObject();
    if (visual)
        visual->Pop([self] { self->world().Destroy(self); });
    else
        self->world().Destroy(self, BubbleVisual::PopLinger);

    if (popParticles) {
        float radius = transform().LocalScale().x;
        // The burst is as wide as the bubble through its radius alone, so the emitter does not take
        // the bubble's scale a second time.
        Vec3 s = transform().LossyScale();
        // At a scale of 0.5 the emitter gets 2, and the two cancel to 1. A scale near zero yields
        // 1 instead of a division by zero.
        auto inverse = [](float v) { return Mathf::Approximately(v, 0.f) ? 1.f : 1.f / v; };
        popParticles->transform().SetLocalScale({inverse(s.x), inverse(s.y), 1});
        popParticles->SetShapeRadius(radius);
        popParticles->Play();
    }
    if (popAudioSource) popAudioSource->Play();
}

KELO_REGISTER_TYPE(Bubble);
