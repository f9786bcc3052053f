/*
 * Drives coroutine sequences owned by a behaviour and checks when they resume and what stops them.
 * A test starts a sequence on its owner, advances the world by frames or seconds, and reads the
 * owner's log to see how far it got. The time scale is global, so a test that changes it must set
 * it back.
 */
#include "Engine/Sequences/Sequence.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/World.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {
class Runner : public Behaviour {
public:
    std::vector<std::string> log;
    bool flag = false;

    // Awaited by Main, which goes on only when this has ended: "child.end" has to come before
    // "end".
    Sequence Child() {
        log.push_back("child.start");
        co_await NextFrame{};
        log.push_back("child.end");
    }
    // Passes through each kind of wait in turn and logs after it, so the length of the log tells
    // which wait it is standing at.
    Sequence Main() {
        log.push_back("start");
        co_await WaitSeconds{0.1f};
        log.push_back("after 0.1s");
        co_await NextPhysicsStep{};
        log.push_back("after step");
        co_await WaitUntil{[this] { return flag; }};
        log.push_back("after flag");
        co_await Child();
        log.push_back("end");
    }
    // Never finishes by itself, so it can end only by being stopped. Like any member coroutine it
    // holds a plain this pointer, so it must not resume once its owner is gone.
    Sequence Forever() {
        for (;;) {
            co_await NextFrame{};
            log.push_back("tick");
        }
    }
    Sequence RealTime() {
        co_await WaitRealSeconds{0.1f};
        log.push_back("real");
    }
};
} // namespace

TEST(Sequences, WaitsResumeInOrder) {
    World w;
    auto* r = w.CreateObject("r")->AddComponent<Runner>();
    r->StartSequence(r->Main());
    EXPECT_EQ(r->log, (std::vector<std::string>{"start"})) << "runs synchronously to its first wait";
    // 0.2 s covers the 0.1 s wait and the physics step after it, then the sequence stays at the
    // flag.
    w.RunFor(0.2f);
    ASSERT_EQ(r->log.size(), 3u);
    EXPECT_EQ(r->log[1], "after 0.1s");
    EXPECT_EQ(r->log[2], "after step");
    w.RunFor(0.1f);
    EXPECT_EQ(r->log.size(), 3u) << "waiting on the flag";
    r->flag = true;
    w.RunFor(0.1f);
    EXPECT_EQ(r->log, (std::vector<std::string>{"start", "after 0.1s", "after step", "after flag", "child.start",
                                                "child.end", "end"}));
}

TEST(Sequences, StopWhenTheOwnerIsDisabledOrDestroyed) {
    World w;
    auto* go = w.CreateObject("r");
    auto* r = go->AddComponent<Runner>();
    auto h = r->StartSequence(r->Forever());
    w.Tick(1.f / 60);
    EXPECT_TRUE(h.IsRunning());
    // Disabling the owner ends the sequence for good; the log size taken next must not grow after
    // the owner is enabled again.
    go->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    size_t n = r->log.size();
    go->SetActive(true);
    w.RunFor(0.1f);
    EXPECT_EQ(r->log.size(), n) << "a stopped sequence does not come back with its owner";

    auto h2 = r->StartSequence(r->Forever());
    w.Tick(1.f / 60);
    w.Destroy(go);
    // Ends the frame so that the requested destruction is carried out before the handle is
    // checked.
    w.EndFrame();
    EXPECT_FALSE(h2.IsRunning());
    w.RunFor(0.1f); // must not touch the destroyed owner (checked under the address sanitizer)
}

TEST(Sequences, StopOneOrAll) {
    World w;
    auto* r = w.CreateObject("r")->AddComponent<Runner>();
    auto a = r->StartSequence(r->Forever());
    auto b = r->StartSequence(r->Forever());
    r->StopSequence(a);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    r->StopAllSequences();
    EXPECT_FALSE(b.IsRunning());
}

TEST(Sequences, TimeScaleAffectsScaledWaitsOnly) {
    World w;
    auto* r = w.CreateObject("r")->AddComponent<Runner>();
    r->StartSequence(r->Main());
    r->StartSequence(r->RealTime());
    // Main has already logged "start" by now. At scale 0 its 0.1 s never passes, while the
    // real-time wait runs out within the 0.2 s.
    Time::SetTimeScale(0);
    w.RunFor(0.2f);
    Time::SetTimeScale(1);
    EXPECT_EQ(r->log, (std::vector<std::string>{"start", "real"}));
}

TEST(Sequences, DelayedCallsSkipDisabledOwners) {
    World w;
    auto* go = w.CreateObject("r");
    auto* r = go->AddComponent<Runner>();
    int calls = 0;
    r->Invoke([&] { ++calls; }, 0.1f);
    w.RunFor(0.2f);
    EXPECT_EQ(calls, 1);
    r->Invoke([&] { ++calls; }, 0.1f);
    // The second call is already scheduled when its owner is disabled, so it falls due during the
    // next 0.2 s and is skipped.
    go->SetActive(false);
    w.RunFor(0.2f);
    EXPECT_EQ(calls, 1);
}
