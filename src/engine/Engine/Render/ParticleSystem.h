#pragma once
#include "Engine/Core/Color.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/Sprite.h"
#include <cstdint>
#include <vector>

namespace Engine {

/// A value picked uniformly in [min, max] per particle. Files give a number or [min, max].
struct MinMax {
    float min = 0, max = 0;
    MinMax() = default;
    MinMax(float v) : min(v), max(v) {}
    MinMax(float a, float b) : min(a), max(b) {}
};
template <> struct Serializer<MinMax> {
    static void Read(const Json& j, MinMax& v, Archive&);
    static void Write(Json& j, const MinMax& v, Archive&);
};

/// Emits, moves and draws particles. The simulation runs every frame whether or not anything draws,
/// so game logic that asks IsPlaying sees the same with no window.
class ParticleSystem final : public Renderer {
public:
    enum class Shape { Circle = 0, Cone = 1, Point = 2 };
    struct Burst {
        float time = 0;
        int count = 10;
        int cycles = 1;
        float interval = 0.01f;
        void Reflect(Archive& ar) {
            ar("time", time);
            ar("count", count);
            ar("cycles", cycles);
            ar("interval", interval);
        }
    };
    struct ColorKey {
        float time = 0;
        Engine::Color color;
        void Reflect(Archive& ar) {
            ar("time", time);
            ar("color", color);
        }
    };
    struct FloatKey {
        float time = 0;
        float value = 1;
        void Reflect(Archive& ar) {
            ar("time", time);
            ar("value", value);
        }
    };
    struct Particle {
        Vec2 position, velocity;
        float age = 0, lifetime = 1, size = 1, rotation = 0, rotationSpeed = 0;
        Engine::Color color;
    };

    void Reflect(Archive& ar) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Draw(DrawBatcher& batch, const CameraView& view) override;

    /// Starts (or restarts the cycle of) emission.
    void Play();
    /// Stops emitting; live particles finish their lives unless clear is set.
    void Stop(bool clear = false);
    void StopEmitting() { Stop(false); }
    void Clear() { particles_.clear(); }
    /// Emits n particles now.
    void Emit(int n);
    /// From Play until Stop, or until the last particle of a finished non-looping cycle dies.
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }
    /// Seconds into the current cycle.
    float Time() const { return time_; }
    /// Advances by dt seconds (the render system calls it every frame).
    void Simulate(float dt);

    Engine::Color StartColor() const { return startColor_; }
    void SetStartColor(Engine::Color c) { startColor_ = c; }
    float ShapeRadius() const { return radius_; }
    void SetShapeRadius(float r) { radius_ = r; }
    MinMax StartLifetime() const { return startLifetime_; }
    void SetStartLifetime(MinMax v) { startLifetime_ = v; }
    void SetStartSpeed(MinMax v) { startSpeed_ = v; }
    void SetStartSize(MinMax v) { startSize_ = v; }
    void SetGravityModifier(float g) { gravityModifier_ = g; }
    void SetRateOverTime(float r) { rateOverTime_ = r; }
    void SetBursts(std::vector<Burst> b) { bursts_ = std::move(b); }
    void SetLooping(bool l) { looping_ = l; }
    void SetDuration(float d) { duration_ = d; }
    void SetPlayOnAwake(bool p) { playOnAwake_ = p; }
    void SetWorldSpace(bool w) { worldSpace_ = w; }
    void SetShape(Shape s) { shape_ = s; }
    void SetSizeOverLifetime(std::vector<FloatKey> k) { sizeOverLifetime_ = std::move(k); }
    void SetColorOverLifetime(std::vector<ColorKey> k) { colorOverLifetime_ = std::move(k); }
    void SetSeed(uint32_t seed) { rng_ = seed ? seed : 0x9E3779B9u; }

    /// Colour and size factors at a normalised age (keys interpolated linearly; none means 1).
    Engine::Color ColorAt(float t) const;
    float SizeAt(float t) const;

private:
    float Rand01();
    float Pick(MinMax m) { return m.min + (m.max - m.min) * Rand01(); }
    void EmitOne();
    Vec2 ToWorld(Vec2 p) const;

    bool looping_ = true, playOnAwake_ = true, worldSpace_ = false;
    float duration_ = 5, startDelay_ = 0;
    MinMax startLifetime_{1}, startSpeed_{2}, startSize_{0.2f}, startRotation_{0}, rotationSpeed_{0};
    Engine::Color startColor_ = Engine::Color::White();
    float gravityModifier_ = 0, drag_ = 0;
    int maxParticles_ = 1000;
    float rateOverTime_ = 10;
    std::vector<Burst> bursts_;
    Shape shape_ = Shape::Circle;
    float radius_ = 0.1f, angle_ = 25;
    bool emitFromEdge_ = false;
    std::vector<ColorKey> colorOverLifetime_;
    std::vector<FloatKey> sizeOverLifetime_;
    AssetRef<Sprite> sprite_;
    uint32_t seed_ = 0;

    std::vector<Particle> particles_;
    bool playing_ = false, emitting_ = false;
    float time_ = 0, delayLeft_ = 0, emitCarry_ = 0;
    std::vector<int> burstFired_;
    uint32_t rng_ = 0x9E3779B9u;
};

} // namespace Engine
