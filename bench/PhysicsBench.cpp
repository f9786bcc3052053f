// A level's leaf pile: N small polygon leaves falling into a walled pit under a trigger, stepped
// through our physics layer (bodies, colliders, transform sync, contact delivery to components) and
// the same bodies with bare Box2D. The ratio of the two is our layer's cost.
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/World.h"
#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Physics2D/PhysicsSettings2D.h"
#include "Engine/Physics2D/PhysicsWorld2D.h"
#include "Engine/Physics2D/PolygonCollider2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <memory>
#include <vector>

using namespace Engine;

namespace {

constexpr int kSteps = 150; // three seconds: the fall, the pile-up and some settling
constexpr float kDt = 0.02f;

// A convex outline in counter-clockwise order. Keep it to eight points at most, the limit of a
// Box2D polygon and the size of the array it is copied into below.
const std::vector<Vec2> kLeaf = {{-0.15f, -0.05f}, {0.f, -0.08f}, {0.15f, -0.03f}, {0.12f, 0.05f}, {-0.1f, 0.06f}};

struct Placement {
    Vec2 pos;
    float deg;
};

std::vector<Placement> Leaves(int n) {
    std::vector<Placement> out;
    for (int i = 0; i < n; ++i) {
        int col = i % 28, row = i / 28;
        out.push_back({{-5.4f + 0.4f * static_cast<float>(col) + 0.1f * static_cast<float>(row % 2),
                        1.f + 0.3f * static_cast<float>(row)},
                       static_cast<float>((i * 37) % 360)});
    }
    return out;
}

// Pit: floor and two walls; the trigger covers its lower part.
struct PitBox {
    Vec2 pos, size;
    bool trigger;
};
// Positions are centres and sizes are full extents: the floor's top is at y = 0, the walls' inner
// faces are at x = -6 and 6, and the trigger fills the space between them up to y = 3.
const PitBox kPit[] = {{{0, -0.5f}, {13, 1}, false},
                       {{-6.5f, 4}, {1, 10}, false},
                       {{6.5f, 4}, {1, 10}, false},
                       {{0, 1.5f}, {12, 3}, true}};

/// What a leaf script does with its contacts: counts them.
class LeafProbe : public Behaviour {
public:
    // Each handler is a single addition or subtraction, so the timing shows the cost of delivering
    // contacts rather than of handling them.
    void OnTriggerBegin(Collider2D&) override { ++triggers; }
    void OnTriggerStay(Collider2D&) override { ++triggers; }
    void OnTriggerEnd(Collider2D&) override { --triggers; }
    void OnContactBegin(const Collision2D&) override { ++contacts; }
    long triggers = 0, contacts = 0;
};

// Each iteration builds a fresh pit with timing paused, times kSteps physics steps, then counts
// the touching pairs and destroys the world with timing paused again.
void BM_Physics_Engine(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Time::Reset();
    // The same step length that the bare version passes to Step, so both simulate equal time.
    Time::SetFixedDeltaTime(kDt);
    long pairs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        for (auto& b : kPit) {
            GameObject* go = world->CreateObject("Pit");
            go->transform().SetPosition({b.pos.x, b.pos.y, 0});
            auto* box = go->AddComponent<BoxCollider2D>();
            box->SetSize(b.size);
            box->SetIsTrigger(b.trigger);
            if (b.trigger) go->AddComponent<LeafProbe>();
        }
        for (auto& p : Leaves(n)) {
            GameObject* go = world->CreateObject("Leaf");
            go->transform().SetPosition({p.pos.x, p.pos.y, 0});
            go->transform().SetEulerAngles({0, 0, p.deg});
            auto* rb = go->AddComponent<Rigidbody2D>();
            rb->SetUseAutoMass(true);
            go->AddComponent<PolygonCollider2D>()->SetPoints(kLeaf);
            go->AddComponent<LeafProbe>();
        }
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) world->StepPhysics();
        state.PauseTiming();
        pairs += world->System<PhysicsWorld2D>().TouchingPairCount();
        // Destroyed by hand while timing is paused; left to the end of the loop body, the teardown
        // would run after ResumeTiming and be measured.
        world.reset();
        state.ResumeTiming();
    }
    // The sum is divided by the iteration count: 900 pairs over 3 iterations show as 300.
    state.counters["touching_pairs"] =
        benchmark::Counter(static_cast<double>(pairs), benchmark::Counter::kAvgIterations);
    state.counters["steps"] = kSteps;
}

void BM_Physics_Box2D(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // Gravity and solver iterations come from the engine's settings, so the two benchmarks stay
    // comparable when those change.
    const auto& st = PhysicsSettings2D::Get();
    long contacts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<b2World>(b2Vec2(st.gravity.x, st.gravity.y));
        for (auto& b : kPit) {
            b2BodyDef bd;
            bd.position.Set(b.pos.x, b.pos.y);
            b2Body* body = world->CreateBody(&bd);
            b2PolygonShape shape;
            // SetAsBox takes half extents, so the 13 by 1 floor becomes 6.5 by 0.5.
            shape.SetAsBox(b.size.x * 0.5f, b.size.y * 0.5f);
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.friction = 0.4f;
            fd.isSensor = b.trigger;
            body->CreateFixture(&fd);
        }
        b2Vec2 pts[8];
        for (size_t i = 0; i < kLeaf.size(); ++i) pts[i].Set(kLeaf[i].x, kLeaf[i].y);
        for (auto& p : Leaves(n)) {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            bd.position.Set(p.pos.x, p.pos.y);
            bd.angle = p.deg * b2_pi / 180.f;
            bd.angularDamping = 0.05f; // the engine's default angular drag
            b2Body* body = world->CreateBody(&bd);
            b2PolygonShape shape;
            shape.Set(pts, static_cast<int32>(kLeaf.size()));
            b2FixtureDef fd;
            fd.shape = &shape;
            // A non-zero density lets Box2D derive mass and inertia from the polygon's area.
            fd.density = 1;
            fd.friction = 0.4f;
            body->CreateFixture(&fd);
        }
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) world->Step(kDt, st.velocityIterations, st.positionIterations);
        state.PauseTiming();
        // The list also holds pairs whose bounding boxes merely overlap, hence the IsTouching
        // test. Sensor contacts are included.
        for (b2Contact* c = world->GetContactList(); c; c = c->GetNext()) contacts += c->IsTouching() ? 1 : 0;
        world.reset();
        state.ResumeTiming();
    }
    state.counters["touching_pairs"] =
        benchmark::Counter(static_cast<double>(contacts), benchmark::Counter::kAvgIterations);
    state.counters["steps"] = kSteps;
}

} // namespace

BENCHMARK(BM_Physics_Engine)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Physics_Box2D)->Arg(500)->Unit(benchmark::kMillisecond);
