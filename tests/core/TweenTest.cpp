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
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        Ease e = static_cast<Ease>(i);
        EXPECT_FLOAT_EQ(Eases::Evaluate(e, 0), 0) << Eases::Name(e);
        EXPECT_FLOAT_EQ(Eases::Evaluate(e, 1), 1) << Eases::Name(e);
        EXPECT_NEAR(Eases::Evaluate(e, 0.999f), 1, 0.05f) << Eases::Name(e) << " is continuous at its end";
        EXPECT_EQ(Eases::FromName(Eases::Name(e)), e);
    }
    EXPECT_EQ(Eases::FromName("out-back"), Ease::OutBack);
    EXPECT_EQ(Eases::FromName("easeInOutCubic"), Ease::InOutCubic);
    EXPECT_FLOAT_EQ(Eases::Evaluate(Ease::Unset, 0.5f), Eases::Evaluate(Ease::OutQuad, 0.5f));
    EXPECT_GT(Eases::Evaluate(Ease::OutBack, 0.7f), 1.f) << "back overshoots";
}

TEST(Tweens, MoveReachesItsTargetAndCompletesOnce) {
    World w;
    auto* go = w.CreateObject("a");
    int done = 0;
    Tweens::MoveX(go->transform(), 4, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    w.RunFor(0.25f);
    EXPECT_NEAR(go->transform().Position().x, 2, 0.1f);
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
    Tweens::Fade(*tint, 0.f, 1.f).OnComplete([&] { ++done; });
    Tweens::MoveY(go->transform(), 1, 1.f).OnComplete([&] { ++done; });
    w.RunFor(0.2f);
    w.Destroy(go);
    w.RunFor(2.f);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(w.System<TweenManager>().ActiveCount(), 0u);
}

TEST(Tweens, CompletionCallbacksMayStartAndKillTweens) {
    World w;
    auto* go = w.CreateObject("a");
    auto& t = go->transform();
    int chained = 0;
    Tweens::MoveX(t, 1, 0.1f).OnComplete([&] {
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
    Tweens::MoveX(go->transform(), 1, 0.1f).SetDelay(0.2f);
    w.RunFor(0.15f);
    EXPECT_FLOAT_EQ(go->transform().Position().x, 0);
    w.RunFor(0.3f);
    EXPECT_FLOAT_EQ(go->transform().Position().x, 1);

    Time::SetTimeScale(0);
    Tweens::MoveY(go->transform(), 1, 0.1f).SetUnscaled();
    Tweens::ScaleX(go->transform(), 2, 0.1f);
    w.RunFor(0.3f);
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
    for (int i = 0; i < 40; ++i) {
        w.Tick(1.f / 60);
        maxScale = std::max(maxScale, t.LocalScale().x);
        minScale = std::min(minScale, t.LocalScale().x);
    }
    EXPECT_GT(maxScale, 1.3f);
    EXPECT_LT(minScale, 1.2f) << "elasticity 1 swings back past the rest value";
    EXPECT_EQ(t.LocalScale(), (Vec3{1.2f, 0.8f, 1}));
    EXPECT_EQ(t.LocalRotation().x, startRot.x);
    EXPECT_EQ(t.LocalRotation().w, startRot.w);

    // Vibrato 0 and elasticity 0: out and back once, never below the rest value.
    for (float p = 0; p <= 1; p += 0.05f) EXPECT_GE(Tweens::PunchWave(p, 0, 0), 0.f);
    for (float p = 0; p <= 1; p += 0.05f) EXPECT_GE(Tweens::PunchWave(p, 10, 0), 0.f);
    EXPECT_FLOAT_EQ(Tweens::PunchWave(1, 10, 1), 0);
}

TEST(Tweens, ZeroDurationFinishesAtOnce) {
    World w;
    auto* go = w.CreateObject("a");
    int done = 0;
    Tweens::MoveX(go->transform(), 3, 0).OnComplete([&] { ++done; });
    w.Tick(1.f / 60);
    EXPECT_FLOAT_EQ(go->transform().Position().x, 3);
    EXPECT_EQ(done, 1);
}

TEST(Curves, HermiteKeysAndEnds) {
    auto smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
    for (float t : {0.f, 0.25f, 0.5f, 0.75f, 1.f}) EXPECT_NEAR(smooth.Evaluate(t), 3 * t * t - 2 * t * t * t, 1e-5f);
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
    EXPECT_EQ(Tweens::Kill(sprite), 0);
}
