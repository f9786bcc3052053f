// Leaf storms: 500 leaves (every ninth with a tail) and Kelo blowing into them. One iteration is one
// 0.02 s frame with its one physics step: every game component runs (airstream contents and push,
// leaf anchoring and constant force, leaf audio switch-off, tails, the level's own components),
// then the world steps and contacts are delivered.
//  - BM_Level_Leaves: the "LeafStorm" scene (its spawner scatters the leaves over the meadow).
//  - BM_Level_LeafPile: the same templates piled in a walled pit, built here.
//  - BM_Level_Box2D: that pile's bodies, joints and sensor in bare Box2D with the blower's push
//    written by hand, one step per iteration; LeafPile / Box2D is the game's cost over physics.
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/World.h"
#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Physics2D/LayerMask.h"
#include "Engine/Physics2D/PhysicsSettings2D.h"
#include "Engine/Physics2D/PhysicsWorld2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Scenes/SceneLoader.h"
#include "Engine/Scenes/SceneManager.h"
#include "Game/Leaf/Leaf.h"
#include "Game/Leaf/LeafRuntimeSetSO.h"
#include "Game/Player/PlayerBlower.h"
#include "Game/Player/PlayerBlowerAirstream.h"
#include "Game/Player/PlayerMovement.h"
#include <algorithm>
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <memory>
#include <vector>

using namespace Engine;

namespace {

constexpr float kDt = 0.02f;
constexpr int kSettleSteps = 150; // the pile falls and settles before timing starts

struct Box {
    Vec2 pos, size;
};
// Floor and walls of the pit.
const Box kPitWalls[] = {{{0, -0.5f}, {26, 1}}, {{-13.5f, 6}, {1, 14}}, {{13.5f, 6}, {1, 14}}};
const Vec2 kKeloFeet{-9.5f, 0};

Vec2 LeafSpot(int i) {
    int col = i % 40, row = i / 40;
    return {-7.5f + 0.5f * static_cast<float>(col) + 0.15f * static_cast<float>(row % 2),
            0.4f + 0.35f * static_cast<float>(row)};
}
bool Tailed(int i) { return i % 9 == 0; } // the spawner's default variation rate

GameObject* MakeInPlace(World& world, const char* templ, Vec2 pos, float deg) {
    GameObject* holder = world.CreateObject("Holder");
    holder->transform().SetPosition({pos.x, pos.y, 0});
    holder->transform().SetEulerAngles({0, 0, deg});
    GameObject* go = SceneLoader::Instantiate(templ, &holder->transform());
    if (go) go->transform().SetParent(nullptr, true);
    world.Destroy(holder);
    return go;
}

struct Storm {
    std::unique_ptr<World> world;
    PlayerBlowerAirstream* stream = nullptr;
};

Storm BuildStorm(int n) {
    Storm s;
    s.world = std::make_unique<World>();
    World& world = *s.world;
    world.MakeCurrent();
    if (auto* set = AssetDatabase::Get().Load<LeafRuntimeSetSO>("data/sets/leaves")) set->Clear();
    for (auto& b : kPitWalls) {
        GameObject* go = world.CreateObject("Ground");
        go->SetLayer(LayerMask::NameToLayer("Ground"));
        go->transform().SetPosition({b.pos.x, b.pos.y, 0});
        go->AddComponent<BoxCollider2D>()->SetSize(b.size);
    }
    for (int i = 0; i < n; ++i)
        MakeInPlace(world, Tailed(i) ? "templates/Game/LeafTailed" : "templates/Game/Leaf", LeafSpot(i),
                    static_cast<float>((i * 37) % 360) - 180);
    GameObject* kelo = MakeInPlace(world, "templates/Game/Kelo", {kKeloFeet.x, kKeloFeet.y + 0.2f}, 0);
    auto* blower = kelo->GetComponentInChildren<PlayerBlower>();
    s.stream = kelo->GetComponentInChildren<PlayerBlowerAirstream>();
    PlayerBlower::SetBlowing(false);
    blower->RotateAccordingToDirection({1, 0});
    blower->Enable();
    for (int i = 0; i < kSettleSteps; ++i) world.Tick(kDt);
    return s;
}

void BM_Level_LeafPile(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    AssetDatabase::Get().SetRoots(KELO_SOURCE_ASSETS_DIR, KELO_GENERATED_ASSETS_DIR);
    Time::Reset();
    Time::SetFixedDeltaTime(kDt);
    PhysicsSettings2D::Get().Reset();
    Random::SetSeed(7);
    Storm s = BuildStorm(static_cast<int>(state.range(0)));
    long inStream = 0, steps = 0;
    for (auto _ : state) {
        s.world->Tick(kDt);
        inStream += static_cast<long>(s.stream->leaves.Count());
        ++steps;
    }
    state.counters["leaves_in_stream"] = benchmark::Counter(static_cast<double>(inStream) / static_cast<double>(steps));
    state.counters["touching_pairs"] = static_cast<double>(s.world->System<PhysicsWorld2D>().TouchingPairCount());
    PlayerBlower::SetBlowing(false);
    s.world.reset();
    Log::SetConsoleEnabled(true);
}

void BM_Level_Leaves(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    AssetDatabase::Get().SetRoots(KELO_SOURCE_ASSETS_DIR, KELO_GENERATED_ASSETS_DIR);
    if (!SceneManager::SceneExists("LeafStorm")) {
        state.SkipWithError("no LeafStorm scene");
        return;
    }
    Time::Reset();
    Time::SetFixedDeltaTime(kDt);
    PhysicsSettings2D::Get().Reset();
    Random::SetSeed(7);
    auto world = std::make_unique<World>();
    world->MakeCurrent();
    PlayerBlower::SetBlowing(false);
    std::vector<GameObject*> roots;
    if (!SceneLoader::LoadSceneFile("LeafStorm", *world, roots)) {
        state.SkipWithError("LeafStorm does not load");
        return;
    }
    auto* kelo = world->FindObjectOfType<PlayerMovement>();
    auto* blower = world->FindObjectOfType<PlayerBlower>();
    auto* stream = world->FindObjectOfType<PlayerBlowerAirstream>();
    auto* set = AssetDatabase::Get().Load<LeafRuntimeSetSO>("data/sets/leaves");
    if (!kelo || !blower || !stream || !set) {
        state.SkipWithError("LeafStorm has no Kelo or no leaves");
        return;
    }
    // The leaves fall slowly (gravity scale 0.3, drag 3): let them land, then Kelo stands at the
    // first heap and blows into it.
    world->Tick(kDt);
    kelo->Rigidbody()->SetPosition({2.6f, 0.2f});
    for (int i = 0; i < 600; ++i) world->Tick(kDt);
    blower->RotateAccordingToDirection({1, 0});
    blower->Enable();
    for (int i = 0; i < 50; ++i) world->Tick(kDt);
    long inStream = 0, steps = 0;
    for (auto _ : state) {
        world->Tick(kDt);
        inStream += static_cast<long>(stream->leaves.Count());
        ++steps;
    }
    state.counters["leaves"] = set->Count();
    state.counters["leaves_in_stream"] = benchmark::Counter(static_cast<double>(inStream) / static_cast<double>(steps));
    state.counters["touching_pairs"] = static_cast<double>(world->System<PhysicsWorld2D>().TouchingPairCount());
    PlayerBlower::SetBlowing(false);
    world.reset();
    Log::SetConsoleEnabled(true);
}

// The pile in bare Box2D: bodies, masses, drags, the tails' joints, Kelo and his stream.
void BM_Level_Box2D(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto& st = PhysicsSettings2D::Get();
    b2World world(b2Vec2(st.gravity.x, st.gravity.y));
    for (auto& b : kPitWalls) {
        b2BodyDef bd;
        bd.position.Set(b.pos.x, b.pos.y);
        b2PolygonShape shape;
        shape.SetAsBox(b.size.x * 0.5f, b.size.y * 0.5f);
        world.CreateBody(&bd)->CreateFixture(&shape, 0);
    }
    const b2Vec2 leafPts[] = {{-0.25f, -0.05f}, {-0.05f, -0.13f}, {0.25f, -0.03f}, {0.18f, 0.1f}, {-0.15f, 0.11f}};
    for (int i = 0; i < n; ++i) {
        Vec2 p = LeafSpot(i);
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(p.x, p.y);
        bd.angle = (static_cast<float>((i * 37) % 360) - 180) * b2_pi / 180.f;
        bd.linearDamping = 3;
        bd.angularDamping = 1;
        bd.gravityScale = 0.3f;
        b2Body* leaf = world.CreateBody(&bd);
        b2PolygonShape shape;
        shape.Set(leafPts, 5);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.friction = 0.4f;
        leaf->CreateFixture(&fd);
        // Mass 0.2 with the inertia of the shape scaled to it, as the engine's fixed mass does.
        b2MassData md;
        leaf->GetMassData(&md);
        md.I *= 0.2f / md.mass;
        md.mass = 0.2f;
        leaf->SetMassData(&md);
        if (!Tailed(i)) continue;
        b2Body* prev = leaf;
        for (int k = 1; k < 5; ++k) {
            b2BodyDef sd;
            sd.type = b2_dynamicBody;
            sd.position = leaf->GetWorldPoint(b2Vec2(-0.25f - 0.12f * static_cast<float>(k), 0));
            sd.linearDamping = 4;
            sd.angularDamping = 2;
            sd.gravityScale = 0.3f;
            b2Body* seg = world.CreateBody(&sd);
            b2MassData sm{0.005f, b2Vec2(0, 0), 0};
            seg->SetMassData(&sm);
            b2RevoluteJointDef jd;
            jd.Initialize(prev, seg, seg->GetWorldPoint(b2Vec2(0.06f, 0)));
            world.CreateJoint(&jd);
            prev = seg;
        }
    }
    b2BodyDef kd;
    kd.type = b2_dynamicBody;
    kd.fixedRotation = true;
    kd.linearDamping = 0.5f;
    kd.position.Set(kKeloFeet.x, kKeloFeet.y + 0.2f);
    kd.allowSleep = false; // a body carrying a trigger never sleeps
    b2Body* kelo = world.CreateBody(&kd);
    b2PolygonShape body;
    body.SetAsBox(0.5f, 0.65f, b2Vec2(0, 0.45f), 0);
    kelo->CreateFixture(&body, 1);
    b2PolygonShape streamShape;
    streamShape.SetAsBox(1.5f, 0.9f, b2Vec2(2.3f, 0.3f), 0);
    b2FixtureDef sf;
    sf.shape = &streamShape;
    sf.isSensor = true;
    b2Fixture* stream = kelo->CreateFixture(&sf);
    // The blower's push by hand: every leaf touching the stream, 5·d·(1 − d/3) from the nozzle.
    auto blow = [&] {
        b2Vec2 nozzle = kelo->GetWorldPoint(b2Vec2(0.8f, 0.3f));
        for (b2ContactEdge* e = kelo->GetContactList(); e; e = e->next) {
            b2Contact* c = e->contact;
            if (!c->IsTouching() || (c->GetFixtureA() != stream && c->GetFixtureB() != stream)) continue;
            b2Body* leaf = e->other;
            b2Vec2 d = leaf->GetPosition() - nozzle;
            float falloff = 1 - std::min(1.f, d.Length() / 3.f);
            if (falloff > 0) leaf->ApplyForceToCenter(5 * falloff * d, true);
        }
    };
    for (int i = 0; i < kSettleSteps; ++i) {
        blow();
        world.Step(kDt, st.velocityIterations, st.positionIterations);
    }
    for (auto _ : state) {
        blow();
        world.Step(kDt, st.velocityIterations, st.positionIterations);
    }
    int awake = 0;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) awake += b->IsAwake() && b->GetType() == b2_dynamicBody;
    state.counters["awake"] = awake;
    long touching = 0;
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) touching += c->IsTouching() ? 1 : 0;
    state.counters["touching_pairs"] = static_cast<double>(touching);
}

} // namespace

BENCHMARK(BM_Level_Leaves)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Level_LeafPile)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Level_Box2D)->Arg(500)->Unit(benchmark::kMicrosecond);
