/*
 * Emits, moves and draws particles on the CPU. Enabling the component registers it with
 * RenderSystem, whose animation stage calls Simulate: that uses up the start delay, emits bursts
 * and the steady rate, then moves, ages and removes particles. Draw only reads the result and
 * makes one quad per visible particle. Positions are stored in world or object space according to
 * worldSpace_, and EmitOne, the gravity step and Draw must all follow the same choice.
 */
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Mathf.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/World.h"
#include "Engine/Reflection/Json.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Render/CameraView.h"
#include "Engine/Render/DrawBatcher.h"
#include "Engine/Render/RenderSystem.h"
#include "Engine/Render/Texture.h"
#include <algorithm>
#include <cmath>

namespace Engine {

void Serializer<MinMax>::Read(const Json& j, MinMax& v, Archive&) {
    if (j.is_number())
        v = MinMax(j.get<float>());
    else
        v = MinMax(j.at(0).get<float>(), j.at(1).get<float>());
}
void Serializer<MinMax>::Write(Json& j, const MinMax& v, Archive&) {
    // A range with equal ends is written as a plain number, which Read turns back into the same
    // range.
    j = v.min == v.max ? Json(v.min) : Json::array({v.min, v.max});
}

KELO_REGISTER_TYPE(ParticleSystem)
    .OpRaw("Play", [](ParticleSystem& p, const Json&) { p.Play(); })
    .OpRaw("Stop", [](ParticleSystem& p, const Json&) { p.Stop(); })
    .Op("Clear", &ParticleSystem::Clear)
    .Op("Emit", &ParticleSystem::Emit);

void ParticleSystem::Reflect(Archive& ar) {
    ar("looping", looping_);
    ar("duration", duration_);
    ar("playOnAwake", playOnAwake_);
    ar("startDelay", startDelay_);
    ar("startLifetime", startLifetime_);
    ar("startSpeed", startSpeed_);
    ar("startSize", startSize_);
    ar("startRotation", startRotation_);
    ar("rotationSpeed", rotationSpeed_);
    ar("startColor", startColor_);
    ar("gravityModifier", gravityModifier_);
    ar("drag", drag_);
    ar("worldSpace", worldSpace_);
    ar("maxParticles", maxParticles_);
    ar("rateOverTime", rateOverTime_);
    ar("bursts", bursts_);
    ar("shape", shape_);
    ar("radius", radius_);
    ar("angle", angle_);
    ar("emitFromEdge", emitFromEdge_);
    ar("colorOverLifetime", colorOverLifetime_);
    ar("sizeOverLifetime", sizeOverLifetime_);
    ar("sprite", sprite_);
    ar("seed", seed_);
    ReflectRenderer(ar);
}

void ParticleSystem::OnCreate() {
    // Seeded from the game's random source unless authored, so recorded runs replay the same.
    SetSeed(seed_ ? seed_ : Random::NextUInt());
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    gameObject().world().System<RenderSystem>().AddParticles(this);
    if (playOnAwake_) Play();
}

void ParticleSystem::OnDisable() {
    if (auto* rs = gameObject().world().FindSystem<RenderSystem>()) rs->RemoveParticles(this);
    Renderer::OnDisable();
    // Disabling drops the live particles too, so enabling again starts empty.
    Stop(true);
}

// A xorshift generator. A state of zero would stay zero for good, which SetSeed prevents by
// replacing it. The top 24 bits fit a float exactly, so the result is in [0, 1) and never reaches
// 1.
float ParticleSystem::Rand01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Play() {
    // No effect during a running cycle. A system whose emission has ended while particles remain
    // starts a new cycle and keeps them.
    if (playing_ && emitting_) return;
    playing_ = emitting_ = true;
    time_ = 0;
    emitCarry_ = 0;
    delayLeft_ = startDelay_;
    burstFired_.assign(bursts_.size(), 0);
}

void ParticleSystem::Stop(bool clear) {
    // Stopped at once; the live particles still move and fade until their lifetime ends.
    emitting_ = false;
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int n) {
    for (int i = 0; i < n; ++i) EmitOne();
    // Emitting by hand on a stopped system makes IsPlaying true until Simulate finds no particles
    // left; emitting_ stays false, so no cycle starts.
    if (n > 0 && !playing_) playing_ = true;
}

Vec2 ParticleSystem::ToWorld(Vec2 p) const {
    Vec3 w = transform().TransformPoint({p.x, p.y, 0});
    return {w.x, w.y};
}

void ParticleSystem::EmitOne() {
    // At the limit new particles are dropped; old ones are not replaced.
    if (static_cast<int>(particles_.size()) >= maxParticles_) return;
    Particle p;
    Vec2 pos{}, dir{0, 1};
    switch (shape_) {
    case Shape::Circle: {
        float a = Rand01() * 2 * Mathf::PI;
        // The square root spreads particles evenly over the area: a random 0.25 gives half the
        // radius, and that inner circle holds a quarter of the area.
        float r = emitFromEdge_ ? radius_ : radius_ * std::sqrt(Rand01());
        dir = {std::cos(a), std::sin(a)};
        pos = dir * r;
        break;
    }
    case Shape::Cone: {
        // angle_ is measured to each side of up, so 25 gives a fan 50 degrees wide. The start
        // point lies on a line across the direction, up to radius_ either way.
        float a = (Rand01() * 2 - 1) * angle_ * Mathf::Deg2Rad;
        dir = {-std::sin(a), std::cos(a)};
        pos = Vec2{dir.y, -dir.x} * ((Rand01() * 2 - 1) * radius_);
        break;
    }
    case Shape::Point: {
        float a = Rand01() * 2 * Mathf::PI;
        dir = {std::cos(a), std::sin(a)};
        break;
    }
    }
    float speed = Pick(startSpeed_);
    if (worldSpace_) {
        Vec2 o = ToWorld({0, 0});
        p.position = ToWorld(pos);
        // Subtracting the transformed origin removes the object's position from the direction, and
        // normalising removes its scale, so speed stays in world units per second.
        p.velocity = (ToWorld(dir) - o).Normalized() * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    // Draw divides age by lifetime, so it must not be zero.
    p.lifetime = std::max(1e-3f, Pick(startLifetime_));
    p.size = Pick(startSize_);
    p.rotation = Pick(startRotation_);
    p.rotationSpeed = Pick(rotationSpeed_);
    p.color = startColor_;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    if (emitting_) {
        float step = dt;
        if (delayLeft_ > 0) {
            // Time left after the delay still emits: a delay of 0.3 and a step of 0.5 leave 0.2.
            float used = std::min(delayLeft_, step);
            delayLeft_ -= used;
            step -= used;
        }
        if (step > 0) {
            float from = time_, to = time_ + step;
            for (size_t i = 0; i < bursts_.size(); ++i) {
                const Burst& b = bursts_[i];
                int cycles = std::max(1, b.cycles);
                // A long step fires every repeat it passes. With time 0, interval 0.5 and 3
                // cycles, a step to 0.6 fires at 0 and 0.5, and the third waits until time passes
                // 1.0.
                while (burstFired_[i] < cycles && b.time + static_cast<float>(burstFired_[i]) * b.interval < to) {
                    Emit(b.count);
                    burstFired_[i]++;
                }
            }
            // The fraction is carried between steps. At 10 per second and steps of 0.016, each
            // adds 0.16, so the seventh reaches 1.12, emits one particle and keeps 0.12.
            emitCarry_ += rateOverTime_ * step;
            // No step emits more than the system holds, so the carry is kept in that range before it
            // becomes a count (an unbounded or negative rate would not fit an int).
            float room = static_cast<float>(std::max(maxParticles_, 0));
            // Written as a negated test so that NaN is reset to 0 as well.
            if (!(emitCarry_ > 0.f))
                emitCarry_ = 0.f;
            else if (emitCarry_ > room)
                emitCarry_ = room;
            int n = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(n);
            Emit(n);
            time_ = to;
            (void)from;
            if (time_ >= duration_) {
                if (looping_) {
                    // Keeps the overshoot so loops don't drift: 5.02 with a duration of 5 becomes
                    // 0.02. The minimum avoids a division by zero.
                    time_ = std::fmod(time_, std::max(duration_, 1e-3f));
                    burstFired_.assign(bursts_.size(), 0);
                } else {
                    emitting_ = false;
                }
            }
        }
    }
    // Gravity is the project's (-9.81 m/s²) times the modifier, along world -y.
    Vec2 g{0, -9.81f * gravityModifier_};
    if (!worldSpace_) {
        // Local particles need gravity in object space. Converting a point offset from the
        // object's position undoes its rotation and scale, so particles still fall along world -y.
        Vec3 lg = transform().InverseTransformPoint(transform().Position() + Vec3{g.x, g.y, 0});
        g = {lg.x, lg.y};
    }
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += g * dt;
        // The clamp lets strong drag stop a particle but not reverse it: drag 5 over 0.3 s would
        // otherwise give a factor of -0.5.
        if (drag_ > 0) p.velocity *= std::max(0.f, 1 - drag_ * dt);
        p.position += p.velocity * dt;
        p.rotation += p.rotationSpeed * dt;
    }
    particles_.erase(
        std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
        particles_.end());
    if (!emitting_ && particles_.empty()) playing_ = false;
}

// Expects keys in ascending time; before the first and after the last, the end key's colour holds.
Color ParticleSystem::ColorAt(float t) const {
    const auto& k = colorOverLifetime_;
    if (k.empty()) return Engine::Color::White();
    if (t <= k.front().time) return k.front().color;
    for (size_t i = 1; i < k.size(); ++i)
        if (t <= k[i].time) {
            float span = k[i].time - k[i - 1].time;
            return Engine::Color::Lerp(k[i - 1].color, k[i].color, span > 0 ? (t - k[i - 1].time) / span : 1.f);
        }
    return k.back().color;
}

// Same lookup as ColorAt. Keys of 1 at time 0 and 0 at time 0.5 give 0.5 at age 0.25, and 0 from
// 0.5 on.
float ParticleSystem::SizeAt(float t) const {
    const auto& k = sizeOverLifetime_;
    if (k.empty()) return 1;
    if (t <= k.front().time) return k.front().value;
    for (size_t i = 1; i < k.size(); ++i)
        if (t <= k[i].time) {
            float span = k[i].time - k[i - 1].time;
            return Mathf::LerpUnclamped(k[i - 1].value, k[i].value, span > 0 ? (t - k[i - 1].time) / span : 1.f);
        }
    return k.back().value;
}

void ParticleSystem::Draw(DrawBatcher& batch, const CameraView& view) {
    if (particles_.empty()) return;
    Sprite* s = sprite_.Get();
    Texture* tex = s && s->texture ? s->texture : Sprite::DiscTexture();
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (s && s->texture) {
        float tw = static_cast<float>(std::max(1, tex->Width())), th = static_cast<float>(std::max(1, tex->Height()));
        // Converts the sprite's pixel rectangle to texture fractions: x 32 and w 32 in a texture
        // 128 wide give 0.25 to 0.5.
        u0 = s->x / tw, v0 = s->y / th, u1 = (s->x + s->w) / tw, v1 = (s->y + s->h) / th;
    }
    Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    for (auto& p : particles_) {
        float t = p.age / p.lifetime;
        Engine::Color c = p.color * ColorAt(t);
        float half = p.size * SizeAt(t) * 0.5f;
        if (c.a <= 0 || half <= 0) continue;
        // Only the centre goes through the transform, so the object's scale and rotation don't
        // affect a particle's own size or angle.
        Vec2 center = worldSpace_ ? p.position : ToWorld(p.position);
        float a = p.rotation * Mathf::Deg2Rad;
        Vec2 ax{std::cos(a) * half, std::sin(a) * half}, ay{-ax.y, ax.x};
        // The corners start at the unrotated quad's top left and go clockwise on screen, matching
        // the order of uv.
        Vec2 q[4] = {view.ToPixels(center - ax + ay), view.ToPixels(center + ax + ay), view.ToPixels(center + ax - ay),
                     view.ToPixels(center - ax - ay)};
        batch.Quad(tex, q, uv, c);
    }
}

} // namespace Engine
