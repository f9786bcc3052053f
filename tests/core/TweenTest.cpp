/*
 * Checks the easing functions as plain math, then runs tweens on objects in a world and looks at
 * the values they leave behind. A tween is started through Tweens, advanced by the world's clock,
 * and ends by finishing, by being killed or by losing its target; counters in the completion
 * callbacks show which of these happened. Animation curves are evaluated directly, without a
 * world. Tests that pause the global time scale restore it before their checks.
 */
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/World.h"
#include "Engine/Tween/AnimationCurve.h"
#include "Engine/Tween/Ease.h"
#include "Engine/Tween/TweenManager.h"
#include "Engine/Tween/Tweens.h"
#include <gtest/gtest.h>

using namespace Engine;

namespace {
/// The smallest colour target: what sprite renderers and images offer.
class Tinted : public Behaviour {
public:
    Engine::Color Color() const { return color; }
    void SetColor(Engine::Color c) { color = c; }
    Engine::Color color{1, 1, 1, 1};
};
} // namespace

TEST(Tweens, EveryEaseStartsAtZeroAndEndsAtOneAndHasAName) {
    // Relies on the enumerators being numbered without gaps from 0 up to InOutBounce, so a new
    // ease belongs before that one or the loop will miss it.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        Ease e = static_cast<Ease>(i);
        EXPECT_FLOAT_EQ(Eases::Evaluate(e, 0), 0) << Eases::Name(e);
        EXPECT_FLOAT_EQ(Eases::Evaluate(e, 1), 1) << Eases::Name(e);
        // Catches a curve that reaches 1 only through a special case at t = 1 and jumps there from
        // somewhere else.
        EXPECT_NEAR(Eases::Evaluate(e, 0.999f), 1, 0.05f) << Eases::Name(e) << " is continuous at its end";
        EXPECT_EQ(Eases::FromName(Eases::Name(e)), e);
    }
    // Names are also accepted with dashes in lower case and with an "ease" prefix.
    EXPECT_EQ(Eases::FromName("out-back"), Ease::OutBack);
    EXPECT_EQ(Eases::FromName("easeInOutCubic"), Ease::InOutCubic);
    EXPECT_FLOAT_EQ(Eases::Evaluate(Ease::Unset, 0.5f), Eases::Evaluate(Ease::OutQuad, 0.5f));
    EXPECT_GT(Eases::Evaluate(Ease::OutBack, 0.7f), 1.f) << "back overshoots";
}

// Worked out by hand from each curve's closed form. A quarter of the way in, an "In" ease has barely
// moved and its "Out" twin is well ahead, so an in/out swap (or an InOut built from the wrong halves)
// fails here even though every ease still runs from 0 to 1.
TEST(Tweens, StandardEasesAtAQuarterAndAtHalfTime) {
    struct Row {
        Ease ease;
        float quarter, half;
    };
    // The rows can be checked against each other. Out(t) is 1 - In(1 - t): OutQuad at 0.25 is 1 -
    // 0.75 * 0.75 = 0.4375. InOut at a quarter is half of In at one half: InOutCubic is 0.125 / 2
    // = 0.0625. Back and Elastic do not follow the second rule.
    const Row rows[] = {
        {Ease::Linear, 0.25f, 0.5f},
        {Ease::InSine, 0.076120f, 0.292893f},  // 1 - cos(pi t / 2)
        {Ease::OutSine, 0.382683f, 0.707107f}, // sin(pi t / 2)
        {Ease::InOutSine, 0.146447f, 0.5f},
        {Ease::InQuad, 0.0625f, 0.25f},
        {Ease::OutQuad, 0.4375f, 0.75f},
        {Ease::InOutQuad, 0.125f, 0.5f},
        {Ease::InCubic, 0.015625f, 0.125f},
        {Ease::OutCubic, 0.578125f, 0.875f},
        {Ease::InOutCubic, 0.0625f, 0.5f},
        {Ease::InQuart, 0.00390625f, 0.0625f},
        {Ease::OutQuart, 0.68359375f, 0.9375f},
        {Ease::InOutQuart, 0.03125f, 0.5f},
        {Ease::InQuint, 0.0009765625f, 0.03125f},
        {Ease::OutQuint, 0.7626953f, 0.96875f},
        {Ease::InOutQuint, 0.015625f, 0.5f},
        {Ease::InExpo, 0.0055243f, 0.03125f},  // 2^(10t - 10)
        {Ease::OutExpo, 0.8232233f, 0.96875f}, // 1 - 2^(-10t)
        {Ease::InOutExpo, 0.015625f, 0.5f},
        {Ease::InCirc, 0.0317542f, 0.1339746f},  // 1 - sqrt(1 - t^2)
        {Ease::OutCirc, 0.6614378f, 0.8660254f}, // sqrt(1 - (t - 1)^2)
        {Ease::InOutCirc, 0.0669873f, 0.5f},
        {Ease::InElastic, -0.0055243f, -0.015625f},
        {Ease::OutElastic, 0.9116117f, 1.015625f},
        {Ease::InOutElastic, 0.0119694f, 0.5f},
        {Ease::InBack, -0.0641366f, -0.0876975f}, // overshoots backwards first
        {Ease::OutBack, 0.8174095f, 1.0876975f},  // and past the end
        {Ease::InOutBack, -0.0996818f, 0.5f},
        {Ease::InBounce, 0.02734375f, 0.234375f},
        {Ease::OutBounce, 0.47265625f, 0.765625f},
        {Ease::InOutBounce, 0.1171875f, 0.5f},
    };
    for (const Row& r : rows) {
        EXPECT_NEAR(Eases::Evaluate(r.ease, 0.25f), r.quarter, 2e-5f) << Eases::Name(r.ease) << " at t = 0.25";
        EXPECT_NEAR(Eases::Evaluate(r.ease, 0.5f), r.half, 2e-5f) << Eases::Name(r.ease) << " at t = 0.5";
    }
    // There are 31 rows, which equals the value of the last enumerator because Unset takes one of
    // the values from 0 to 31. Adding an ease without a row breaks this check.
    EXPECT_EQ(std::size(rows), static_cast<size_t>(Ease::InOutBounce)) << "every ease but Unset has a row";
}

TEST(Tweens, MoveReachesItsTargetAndCompletesOnce) {
    World w;
    auto* go = w.CreateObject("a");
    int done = 0;
    // Linear makes the halfway value easy to predict: 4 * 0.25 / 0.5 = 2. With OutQuad it would
    // already be 3.
    Tweens::MoveX(go->transform(), 4, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    w.RunFor(0.25f);
    EXPECT_NEAR(go->transform().Position().x, 2, 0.1f);
    // Runs well past the end, so a callback that fired again on later frames would be counted.
    w.RunFor(0.5f);
    EXPECT_FLOAT_EQ(go->transform().Position().x, 4);
    EXPECT_EQ(done, 1);
}

TEST(Tweens, KillByTargetStopsWithoutCompleting) {
    World w;
    auto* go = w.CreateObject("a");
    int done = 0;
    Tweens::Scale(go->transform(), 3.f, 1.f).OnComplete([&] { ++done; });
    w.RunFor(0.3f);
    float mid = go->transform().LocalScale().x;
    // Tweens are found by the address of the thing they animate, here the transform and not the
    // object. The result is the number of tweens killed.
    EXPECT_EQ(Tweens::Kill(&go->transform()), 1);
    w.RunFor(1.f);
    EXPECT_EQ(done, 0);
    EXPECT_FLOAT_EQ(go->transform().LocalScale().x, mid) << "a killed tween leaves the value where it was";

    // Killing with completion jumps to the end and runs the callback.
    auto h = Tweens::Scale(go->transform(), 5.f, 1.f).OnComplete([&] { ++done; });
    h.Kill(true);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(go->transform().LocalScale().x, 5);
    EXPECT_FALSE(h.IsActive());
}

TEST(Tweens, DieSilentlyWithTheirTarget) {
    World w;
    auto* go = w.CreateObject("a");
    auto* tint = go->AddComponent<Tinted>();
    int done = 0;
    // One tween targets a component and the other the transform of the same object, so destroying
    // the object has to end both kinds.
    Tweens::Fade(*tint, 0.f, 1.f).OnComplete([&] { ++done; });
    Tweens::MoveY(go->transform(), 1, 1.f).OnComplete([&] { ++done; });
    w.RunFor(0.2f);
    w.Destroy(go);
    w.RunFor(2.f);
    EXPECT_EQ(done, 0);
    // The tweens must be gone from the manager, not just silent.
    EXPECT_EQ(w.System<TweenManager>().ActiveCount(), 0u);
}

TEST(Tweens, CompletionCallbacksMayStartAndKillTweens) {
    World w;
    auto* go = w.CreateObject("a");
    auto& t = go->transform();
    int chained = 0;
    Tweens::MoveX(t, 1, 0.1f).OnComplete([&] {
        // Runs while the finished tween is still being handled, and kills by that very target. It
        // has to come before the new MoveX, which would otherwise be killed as well.
        Tweens::Kill(&t);
        Tweens::MoveX(t, 2, 0.1f).OnComplete([&] { ++chained; });
    });
    w.RunFor(0.5f);
    EXPECT_EQ(chained, 1);
    EXPECT_FLOAT_EQ(t.Position().x, 2);
}

TEST(Tweens, DelayAndUnscaledTime) {
    World w;
    auto* go = w.CreateObject("a");
    // The delay comes on top of the duration: nothing moves until 0.2 s and the target is reached
    // at 0.3 s. The checks at 0.15 s and 0.45 s lie on either side.
    Tweens::MoveX(go->transform(), 1, 0.1f).SetDelay(0.2f);
    w.RunFor(0.15f);
    EXPECT_FLOAT_EQ(go->transform().Position().x, 0);
    w.RunFor(0.3f);
    EXPECT_FLOAT_EQ(go->transform().Position().x, 1);

    Time::SetTimeScale(0);
    Tweens::MoveY(go->transform(), 1, 0.1f).SetUnscaled();
    Tweens::ScaleX(go->transform(), 2, 0.1f);
    w.RunFor(0.3f);
    // Set back before the checks, since the scale is global and later tests depend on it.
    Time::SetTimeScale(1);
    EXPECT_FLOAT_EQ(go->transform().Position().y, 1) << "unscaled tweens run while paused";
    EXPECT_FLOAT_EQ(go->transform().LocalScale().x, 1) << "scaled tweens wait";
}

TEST(Tweens, PunchSwingsAndEndsExactlyOnTheStartValue) {
    World w;
    auto* go = w.CreateObject("a");
    auto& t = go->transform();
    t.SetLocalScale({1.2f, 0.8f, 1});
    t.SetLocalEulerAngles({0, 0, 33});
    auto startRot = t.LocalRotation();
    Tweens::PunchScale(t, {0.334f, 0.334f, 0.334f}, 0.25f, 10, 1);
    Tweens::PunchRotation(t, {0, 0, 20}, 0.5f, 6, 1);
    float maxScale = 0, minScale = 10;
    // 40 frames of 1/60 s are about 0.67 s, longer than both punches (0.25 s and 0.5 s), so the
    // values read afterwards are final.
    for (int i = 0; i < 40; ++i) {
        w.Tick(1.f / 60);
        maxScale = std::max(maxScale, t.LocalScale().x);
        minScale = std::min(minScale, t.LocalScale().x);
    }
    EXPECT_GT(maxScale, 1.3f);
    EXPECT_LT(minScale, 1.2f) << "elasticity 1 swings back past the rest value";
    // Compared exactly and not within a tolerance: repeated punches would otherwise let an object
    // drift away from its rest scale bit by bit.
    EXPECT_EQ(t.LocalScale(), (Vec3{1.2f, 0.8f, 1}));
    EXPECT_EQ(t.LocalRotation().x, startRot.x);
    EXPECT_EQ(t.LocalRotation().w, startRot.w);

    // Vibrato 0 and elasticity 0: out and back once, never below the rest value.
    for (float p = 0; p <= 1; p += 0.05f) EXPECT_GE(Tweens::PunchWave(p, 0, 0), 0.f);
    // Elasticity 0 removes the backward half of each swing, even with a vibrato of 10.
    for (float p = 0; p <= 1; p += 0.05f) EXPECT_GE(Tweens::PunchWave(p, 10, 0), 0.f);
    EXPECT_FLOAT_EQ(Tweens::PunchWave(1, 10, 1), 0);
}

TEST(Tweens, ZeroDurationFinishesAtOnce) {
    World w;
    auto* go = w.CreateObject("a");
    int done = 0;
    Tweens::MoveX(go->transform(), 3, 0).OnComplete([&] { ++done; });
    // With no duration there is no progress to spread over frames, so a single tick must reach the
    // target and run the callback once.
    w.Tick(1.f / 60);
    EXPECT_FLOAT_EQ(go->transform().Position().x, 3);
    EXPECT_EQ(done, 1);
}

TEST(Curves, HermiteKeysAndEnds) {
    auto smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // The expected value is the smoothstep polynomial, which a Hermite segment with flat tangents
    // gives: at t = 0.25 it is 0.1875 - 0.03125 = 0.15625.
    for (float t : {0.f, 0.25f, 0.5f, 0.75f, 1.f}) EXPECT_NEAR(smooth.Evaluate(t), 3 * t * t - 2 * t * t * t, 1e-5f);
    // The arguments are time, value, time, value: from 2 at time 0 to 6 at time 2, so time 1 gives
    // 4. Outside the keys the nearest end value holds, and a curve without keys gives 0.
    auto lin = AnimationCurve::Linear(0, 2, 2, 6);
    EXPECT_NEAR(lin.Evaluate(1), 4, 1e-5f);
    EXPECT_FLOAT_EQ(lin.Evaluate(-1), 2);
    EXPECT_FLOAT_EQ(lin.Evaluate(5), 6);
    AnimationCurve empty;
    EXPECT_FLOAT_EQ(empty.Evaluate(0.5f), 0);
}

#include "Engine/Audio/AudioSource.h"
#include "Engine/Render/SpriteRenderer.h"

TEST(Tweens, FadeSpritesAndAudioSources) {
    World w;
    auto* go = w.CreateObject("a");
    auto* sprite = go->AddComponent<SpriteRenderer>();
    auto* audio = go->AddComponent<AudioSource>();
    audio->SetVolume(1);
    Tweens::Fade(*sprite, 0.f, 0.2f);
    Tweens::Volume(*audio, 0.25f, 0.2f);
    w.RunFor(0.3f);
    EXPECT_FLOAT_EQ(sprite->Color().a, 0);
    EXPECT_FLOAT_EQ(audio->Volume(), 0.25f);
    // Both tweens lasted 0.2 s and the world ran for 0.3 s, so the finished fade is no longer
    // there to be killed.
    EXPECT_EQ(Tweens::Kill(sprite), 0);
}
