/*
 * Steps particle systems through simulated time and checks how many particles live, where they are
 * and which state the system reports. Most tests configure a system through a shared helper, play
 * it, advance the world in steps of 0.02 seconds and then read counts or single particles.
 * Settings have to be in place before the tick in which the particles are born.
 */
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/World.h"
#include "Engine/Render/ParticleSystem.h"
#include <gtest/gtest.h>
#include <limits>

using namespace Engine;

namespace {
// A new system plays as soon as it is added, so it is first stopped and emptied and then
// configured. What is left is one burst of count particles at time 0, without a steady rate. With
// playOnAwake false the caller can change more settings and has to call Play itself.
ParticleSystem* Burst(World& w, int count, float lifetime, bool playOnAwake = true) {
    auto* go = w.CreateObject("fx");
    auto* p = go->AddComponent<ParticleSystem>();
    p->SetPlayOnAwake(false);
    p->Stop(true);
    p->SetLooping(false);
    p->SetDuration(1);
    p->SetRateOverTime(0);
    p->SetStartLifetime(lifetime);
    p->SetBursts({ParticleSystem::Burst{0, count, 1, 0.01f}});
    // A fixed seed makes the random values the same on every run.
    p->SetSeed(42);
    if (playOnAwake) p->Play();
    return p;
}
} // namespace

TEST(Particles, BurstLivesItsLifetimeThenTheSystemStopsPlaying) {
    Time::Reset();
    World w;
    auto* p = Burst(w, 30, 0.5f);
    EXPECT_TRUE(p->IsPlaying());
    w.RunFor(0.1f, 0.02f);
    EXPECT_EQ(p->ParticleCount(), 30);
    w.RunFor(0.3f, 0.02f);
    EXPECT_EQ(p->ParticleCount(), 30);
    EXPECT_TRUE(p->IsPlaying());
    // The checks fall at 0.1, 0.4, 0.6 and 1.1 seconds. At 0.6 the particles are past their 0.5
    // second life, while the 1 second cycle still runs; at 1.1 both are over.
    w.RunFor(0.2f, 0.02f);
    EXPECT_EQ(p->ParticleCount(), 0);
    EXPECT_TRUE(p->IsEmitting()); // the cycle runs for its duration
    w.RunFor(0.5f, 0.02f);
    EXPECT_FALSE(p->IsEmitting());
    EXPECT_FALSE(p->IsPlaying());
}

TEST(Particles, StopEndsEmissionButLiveParticlesFinishTheirLives) {
    Time::Reset();
    World w;
    auto* p = w.CreateObject("dust")->AddComponent<ParticleSystem>();
    p->SetStartLifetime(0.4f);
    p->SetRateOverTime(50);
    p->Play();
    // One second is longer than a particle's life, so births and deaths have balanced: 50 per
    // second times 0.4 seconds is 20.
    w.RunFor(1.0f, 0.02f);
    // Steady state: rate x lifetime particles alive.
    EXPECT_NEAR(p->ParticleCount(), 20, 2);
    p->Stop();
    EXPECT_FALSE(p->IsPlaying());
    int before = p->ParticleCount();
    // Half a lifetime after the stop, roughly the younger half is left. The next 0.3 seconds bring
    // the total to 0.5, beyond the last particle's life.
    w.RunFor(0.2f, 0.02f);
    EXPECT_GT(p->ParticleCount(), 0);
    EXPECT_LT(p->ParticleCount(), before);
    w.RunFor(0.3f, 0.02f);
    EXPECT_EQ(p->ParticleCount(), 0);
    p->Play();
    EXPECT_TRUE(p->IsPlaying());
}

TEST(Particles, GravityAndSimulationSpace) {
    Time::Reset();
    World w;
    auto* local = Burst(w, 5, 2);
    auto* world = Burst(w, 5, 2);
    // Play has already been called, but nothing has ticked yet, so the burst is still born with
    // these values. Without speed or radius, gravity alone moves the particles.
    for (auto* p : {local, world}) {
        p->SetStartSpeed(0);
        p->SetGravityModifier(1);
        p->SetShapeRadius(0);
    }
    world->SetWorldSpace(true);
    // This tick creates the particles at the origin, before the emitters move to x = 10.
    w.Tick(0.02f);
    local->transform().SetPosition({10, 0, 0});
    world->transform().SetPosition({10, 0, 0});
    w.RunFor(1.0f, 0.02f);
    // Gravity pulled both down by about g/2 t^2; only the local one moved with its emitter.
    EXPECT_NEAR(local->Particles()[0].position.y, -4.9f, 0.4f);
    EXPECT_NEAR(world->Particles()[0].position.y, -4.9f, 0.4f);
    EXPECT_NEAR(world->Particles()[0].position.x, 0, 1e-3);
    EXPECT_NEAR(local->Particles()[0].position.x, 0, 1e-3); // local coordinates: drawn at emitter + 0
}

TEST(Particles, StartColourAndOverLifetimeCurves) {
    World w;
    auto* p = Burst(w, 1, 1, false);
    p->SetStartColor({1, 0, 0, 1});
    p->SetColorOverLifetime({{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}});
    // Values between keys are linear: 0.25 is halfway from 1 to 2, giving 1.5, and 0.75 is halfway
    // from 2 to 0, giving 1. Past the last key, as at 2.0, the last value holds.
    p->SetSizeOverLifetime({{0, 1}, {0.5f, 2}, {1, 0}});
    p->Play();
    w.Tick(0.02f);
    ASSERT_EQ(p->ParticleCount(), 1);
    // The stored colour is the start colour alone; the fade over the lifetime is asked for
    // separately through ColorAt.
    EXPECT_EQ(p->Particles()[0].color, (Color{1, 0, 0, 1}));
    EXPECT_NEAR(p->ColorAt(0.25f).a, 0.75f, 1e-5);
    EXPECT_NEAR(p->SizeAt(0.25f), 1.5f, 1e-5);
    EXPECT_NEAR(p->SizeAt(0.75f), 1.0f, 1e-5);
    EXPECT_NEAR(p->SizeAt(2.0f), 0.0f, 1e-5);
}

TEST(Particles, DeactivatedSystemClearsAndPlayOnAwakeRestartsIt) {
    World w;
    auto* go = w.CreateObject("fx");
    auto* p = go->AddComponent<ParticleSystem>();
    EXPECT_TRUE(p->IsPlaying()); // play on awake
    w.RunFor(0.5f, 0.02f);
    EXPECT_GT(p->ParticleCount(), 0);
    go->SetActive(false);
    EXPECT_EQ(p->ParticleCount(), 0);
    EXPECT_FALSE(p->IsPlaying());
    go->SetActive(true);
    EXPECT_TRUE(p->IsPlaying());
}

TEST(Particles, AnEndlessOrNegativeRateEmitsWhatTheSystemHolds) {
    struct Case {
        float rate;
        int expected;
    } cases[] = {
        {1e30f, 1000}, {std::numeric_limits<float>::infinity(), 1000},
        {-1e30f, 0},   {std::numeric_limits<float>::quiet_NaN(), 0},
        {50.f, 5},
    };
    for (auto& c : cases) {
        Time::Reset();
        World w;
        // A life of 10 seconds outlasts the 0.2 seconds simulated, so no particle dies and the
        // count shows pure emission.
        auto* p = Burst(w, 0, 10.f, false);
        p->SetBursts({});
        p->SetLooping(true);
        p->SetRateOverTime(c.rate);
        p->Play();
        w.RunFor(0.1f, 0.02f);
        EXPECT_EQ(p->ParticleCount(), c.expected) << c.rate;
        w.RunFor(0.1f, 0.02f);
        // The ordinary rate adds another 50 * 0.1 = 5 particles, while a full system stays full
        // and an idle one stays empty.
        EXPECT_EQ(p->ParticleCount(), c.expected == 5 ? 10 : c.expected) << c.rate;
    }
}
