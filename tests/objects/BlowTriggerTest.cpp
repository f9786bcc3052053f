// The sounding toys: real templates, Kelo's real airstream, physics stepped by hand.
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Mathf.h"
#include "Engine/Render/Animator.h"
#include "Engine/Scenes/SceneManager.h"
#include "Game/BlowTrigger/AudioTrigger.h"
#include "Game/BlowTrigger/Bottle.h"
#include "Game/BlowTrigger/Chimes.h"
#include "Game/BlowTrigger/PlayerBlowTrigger.h"
#include "Game/BlowTrigger/Trumpet.h"
#include "Game/Player/PlayerBlower.h"
#include "Game/Player/PlayerMovement.h"
#include "level/LevelFixture.h"
#include "level/ShippedScenes.h"

using namespace level_test;

namespace {

class BlowTriggerTest : public LevelTest {
protected:
    /// Kelo standing still in the air (no gravity), his blower turned along dir; not yet blowing.
    void Kelo(Vec2 pos, Vec2 dir = {1, 0}) {
        kelo = Spawn("templates/Game/Kelo", {pos.x, pos.y, 0});
        kelo->GetComponent<Rigidbody2D>()->SetGravityScale(0);
        blower = kelo->GetComponentInChildren<PlayerBlower>();
        blower->RotateAccordingToDirection(dir);
        airstream = &blower->transform().Find("Airstream")->gameObject();
    }
    template <class T> T* Toy(const std::string& name, Vec2 pos = {3, 0}) {
        GameObject* go = Spawn("templates/Toys/" + name, {pos.x, pos.y, 0});
        return go ? go->GetComponent<T>() : nullptr;
    }
    static AudioSource& SourceOf(AudioTrigger* t) { return *t->audioSource; }
    static int Plays(const LogCapture& logs, const std::string& name) {
        return logs.Count("AudioTrigger '" + name + "': playing");
    }
    /// Frames until cond holds (at most limit seconds); the seconds it took.
    template <class F> float Until(F cond, float limit) {
        float t = 0;
        while (!cond() && t < limit) {
            Frames(1);
            t += 0.02f;
        }
        return t;
    }

    GameObject* kelo = nullptr;
    PlayerBlower* blower = nullptr;
    GameObject* airstream = nullptr;
};

} // namespace

// Only the blower's own airstream, while it blows, plays a toy: a collider needs the airstream tag and
// the airstream layer, and the blower must be on. The source position is that airstream's object.
TEST_F(BlowTriggerTest, OnlyTheBlowingAirstreamPlaysAToy) {
    struct Case {
        const char* what;
        bool blowing;
        const char* tag;
        const char* layer;
        bool plays;
    };
    const Case cases[] = {
        {"the blowing airstream", true, "PlayerBlowerAirstream", "Airstream", true},
        {"the airstream of a blower that is off", false, "PlayerBlowerAirstream", "Airstream", false},
        {"an untagged collider on the airstream layer", true, "Untagged", "Airstream", false},
        {"a tagged collider on another layer", true, "PlayerBlowerAirstream", "Default", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Kelo({0, 0.2f});
        airstream->SetTag(c.tag);
        airstream->SetLayer(LayerMask::NameToLayer(c.layer));
        Bottle* bottle = Toy<Bottle>("Bottle");
        PlayerBlower::SetBlowing(c.blowing);
        LogCapture logs;
        Frames(3);
        EXPECT_EQ(bottle->IsActive(), c.plays);
        EXPECT_EQ(SourceOf(bottle).IsPlaying(), c.plays);
        EXPECT_EQ(Plays(logs, "Bottle"), c.plays ? 1 : 0);
        if (c.plays) {
            Vec3 p = airstream->transform().Position();
            EXPECT_NEAR(bottle->AirstreamSourcePosition().x, p.x, 1e-4f);
            EXPECT_NEAR(bottle->AirstreamSourcePosition().y, p.y, 1e-4f);
            EXPECT_NEAR(p.x, 0.7f, 1e-3f) << "the nozzle, in front of Kelo";
        }
        world.Clear();
        PlayerBlower::SetBlowing(false);
    }
}

// A stream that stays on the toy switches it with the blower: off on the next step after the blower
// stops, on again when it starts, each time the toy reads where the stream comes from.
TEST_F(BlowTriggerTest, AStreamThatStaysFollowsTheBlower) {
    Kelo({0, 0.2f});
    Trumpet* trumpet = Toy<Trumpet>("Trumpet");
    LogCapture logs;
    Frames(2);
    EXPECT_FALSE(trumpet->IsActive()) << "touching but not blowing";
    PlayerBlower::SetBlowing(true);
    Step(1);
    EXPECT_TRUE(trumpet->IsActive());
    EXPECT_EQ(Plays(logs, "Trumpet"), 1);
    PlayerBlower::SetBlowing(false);
    Step(1);
    EXPECT_FALSE(trumpet->IsActive());
    // Kelo drifts up while the stream stays on the toy: the source follows him.
    kelo->GetComponent<Rigidbody2D>()->SetPosition({0, 0.5f});
    PlayerBlower::SetBlowing(true);
    Step(1);
    EXPECT_TRUE(trumpet->IsActive());
    EXPECT_EQ(Plays(logs, "Trumpet"), 2);
    EXPECT_NEAR(trumpet->AirstreamSourcePosition().y, 0.5f + 0.45f, 1e-3f);
}

// The bottle hums while blown: its tone fades in over 0.15 s and "Playing" is set; turning the stream
// away fades it out over 0.1 s and clears "Playing", and so does stopping the blower while aiming at it.
TEST_F(BlowTriggerTest, BottleFadesInWhileBlownAndOutWhenReleased) {
    Kelo({0, 0.2f});
    Bottle* bottle = Toy<Bottle>("Bottle");
    Animator& anim = *bottle->anim;
    AudioSource& source = SourceOf(bottle);
    ASSERT_NE(source.Clip(), nullptr);
    EXPECT_EQ(source.Clip(), bottle->toneClip.Get()) << "the tone is put on the source on creation";
    const float full = bottle->initialAudioVolume;
    EXPECT_NEAR(full, 0.8f, 1e-6f) << "the source's authored volume, recorded on creation";
    Frames(2);
    ASSERT_FALSE(source.IsPlaying());

    LogCapture logs;
    PlayerBlower::SetBlowing(true);
    Frames(1);
    ASSERT_TRUE(bottle->IsActive());
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_TRUE(source.Loop());
    EXPECT_TRUE(anim.GetBool("Playing"));
    EXPECT_TRUE(logs.Contains(LogLevel::Info, "AudioTrigger 'Bottle': playing"));
    EXPECT_LT(source.Volume(), 0.3f * full) << "the tone starts from silence";
    Seconds(0.06f);
    EXPECT_GT(source.Volume(), 0.3f * full);
    EXPECT_LT(source.Volume(), full);
    Seconds(0.1f);
    EXPECT_NEAR(source.Volume(), full, 1e-5f);
    EXPECT_EQ(anim.CurrentStateName(), "Humming");
    float wobble = 0;
    for (int i = 0; i < 25; ++i) {
        Frames(1);
        wobble = std::max(wobble, std::fabs(Mathf::DeltaAngle(0, anim.transform().LocalEulerAngles().z)));
    }
    EXPECT_GT(wobble, 3.f) << "the bottle wobbles as it hums";
    Seconds(2.5f);
    EXPECT_TRUE(source.IsPlaying()) << "a looped tone holds past its clip's end";

    struct Release {
        const char* how;
        std::function<void()> act;
    };
    const Release releases[] = {
        {"turning the stream away",
         [&] {
             blower->RotateAccordingToDirection({-1, 0});
         }},
        {"stopping the blower while aiming at it", [&] { PlayerBlower::SetBlowing(false); }},
    };
    for (const Release& r : releases) {
        SCOPED_TRACE(r.how);
        blower->RotateAccordingToDirection({1, 0});
        PlayerBlower::SetBlowing(true);
        Seconds(0.3f);
        ASSERT_TRUE(bottle->IsActive());
        ASSERT_NEAR(source.Volume(), full, 1e-5f);
        r.act();
        Frames(1);
        EXPECT_FALSE(bottle->IsActive()) << "released on the next physics step";
        EXPECT_FALSE(anim.GetBool("Playing"));
        EXPECT_TRUE(source.IsPlaying()) << "fading out, not cut";
        EXPECT_LT(source.Volume(), full);
        Seconds(0.04f);
        EXPECT_GT(source.Volume(), 0.f);
        Seconds(0.08f);
        EXPECT_FALSE(source.IsPlaying()) << "stopped once faded out";
        EXPECT_EQ(anim.CurrentStateName(), "Idle");
    }
}

// Released, a looped toy fades out and stops; a one-shot toy plays its tone to the end, once per
// blow: blown on after its tone ended it stays silent until blown anew.
TEST_F(BlowTriggerTest, LoopedStopsOnReleaseOneShotPlaysToItsEnd) {
    struct Case {
        const char* templ;
        AudioTrigger::Playback playback;
        bool stopOnRelease;
        const char* tone; // null: the template's
    };
    const Case cases[] = {
        {"Trumpet", AudioTrigger::Playback::OneShot, false, nullptr},
        {"Chimes", AudioTrigger::Playback::OneShot, false, nullptr},
        {"Trumpet", AudioTrigger::Playback::Looped, true, "sound/toys/trumpet_tone_loop"},
        {"Bottle", AudioTrigger::Playback::Looped, true, nullptr},
    };
    for (const Case& c : cases) {
        const bool looped = c.playback == AudioTrigger::Playback::Looped;
        SCOPED_TRACE(std::string(c.templ) + (looped ? " looped" : " one-shot"));
        Kelo({0, 0.2f});
        GameObject* go = Spawn(std::string("templates/Toys/") + c.templ, {3, 0, 0});
        auto* toy = go->GetComponent<AudioTrigger>();
        if (c.tone) {
            toy->playback = c.playback;
            toy->stopOnRelease = c.stopOnRelease;
            toy->toneClip.Set(AssetDatabase::Get().Load<AudioClip>(c.tone));
            toy->audioSource->SetClip(toy->toneClip.Get());
        }
        ASSERT_EQ(toy->playback, c.playback) << "as authored in the template";
        ASSERT_EQ(toy->stopOnRelease, c.stopOnRelease);
        AudioSource& source = SourceOf(toy);
        const float length = source.Clip()->Length();
        ASSERT_GT(length, 0.5f);
        LogCapture logs;

        // Released early.
        PlayerBlower::SetBlowing(true);
        Seconds(0.3f);
        ASSERT_TRUE(source.IsPlaying());
        EXPECT_EQ(source.Loop(), looped);
        blower->RotateAccordingToDirection({-1, 0});
        Seconds(0.2f);
        EXPECT_FALSE(toy->IsActive());
        EXPECT_EQ(source.IsPlaying(), !looped);
        if (!looped) {
            EXPECT_NEAR(source.Volume(), toy->initialAudioVolume, 1e-5f) << "not faded";
            float left = Until([&] { return !source.IsPlaying(); }, length);
            EXPECT_NEAR(0.5f + left, length, 0.05f) << "it ended with its clip";
        }

        // Blown on and on: a one-shot tone once, a looped one all along.
        Seconds(0.6f); // past the chimes' rest
        blower->RotateAccordingToDirection({1, 0});
        Seconds(length + 0.5f);
        EXPECT_TRUE(toy->IsActive());
        EXPECT_EQ(source.IsPlaying(), looped);
        EXPECT_EQ(Plays(logs, go->Name()), 2);
        world.Clear();
        PlayerBlower::SetBlowing(false);
    }
}

// Chimes rest half a second after ringing. Released and blown again 0.3 s after a ring they stay
// silent and inactive while the stream stays on them, and ring as soon as the rest is over; blown on,
// they ring once and stay active until released.
TEST_F(BlowTriggerTest, ChimesRestHalfASecondBetweenRings) {
    Kelo({0, 0.2f});
    Chimes* chimes = Toy<Chimes>("Chimes");
    Animator& anim = *chimes->anim;
    LogCapture logs;
    PlayerBlower::SetBlowing(true);
    Frames(1);
    ASSERT_EQ(Plays(logs, "Chimes"), 1);
    const float firstRing = chimes->lastTriggerTime;
    EXPECT_NEAR(firstRing, Time::TimeSinceStart(), 1e-6f);
    Frames(1);
    EXPECT_EQ(anim.CurrentStateName(), "Play");
    Transform& bar = *anim.transform().Find("Bar0");
    Seconds(0.1f);
    EXPECT_GT(std::fabs(Mathf::DeltaAngle(0, bar.LocalEulerAngles().z)), 5.f) << "the bars swing";

    PlayerBlower::SetBlowing(false);
    Seconds(0.16f);
    ASSERT_FALSE(chimes->IsActive());
    PlayerBlower::SetBlowing(true);
    Frames(1);
    EXPECT_NEAR(Time::TimeSinceStart() - firstRing, 0.3f, 0.011f);
    EXPECT_FALSE(chimes->IsActive()) << "still resting";
    EXPECT_EQ(Plays(logs, "Chimes"), 1);
    float waited = Until([&] { return Plays(logs, "Chimes") == 2; }, 1);
    EXPECT_TRUE(chimes->IsActive());
    float second = Time::TimeSinceStart() - firstRing;
    EXPECT_GE(second, 0.5f - 1e-4f) << "waited " << waited;
    EXPECT_LE(second, 0.5f + 0.021f) << "rings on the first step after the rest";

    Seconds(3);
    EXPECT_EQ(Plays(logs, "Chimes"), 2) << "one ring per blow";
    EXPECT_TRUE(chimes->IsActive());
    blower->RotateAccordingToDirection({-1, 0});
    Frames(1);
    EXPECT_FALSE(chimes->IsActive());
}

// A looped toy whose release would not stop it would hum for ever: it is told about by name and set
// to stop on release; every other setting is left as authored.
TEST_F(BlowTriggerTest, ALoopedToyThatWouldNotStopIsMendedWithAWarning) {
    struct Case {
        AudioTrigger::Playback playback;
        bool stopOnRelease;
        bool warns;
    };
    const Case cases[] = {
        {AudioTrigger::Playback::Looped, false, true},
        {AudioTrigger::Playback::Looped, true, false},
        {AudioTrigger::Playback::OneShot, false, false},
        {AudioTrigger::Playback::OneShot, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "playback " << static_cast<int>(c.playback) << " stop " << c.stopOnRelease);
        GameObject* go = Make("Horn", {0, 0});
        go->SetActive(false);
        auto* trumpet = go->AddComponent<Trumpet>();
        trumpet->playback = c.playback;
        trumpet->stopOnRelease = c.stopOnRelease;
        LogCapture logs;
        go->SetActive(true);
        EXPECT_EQ(logs.Contains(LogLevel::Warning, "Horn: Looped audio needs to have 'stopOnRelease' flag true."),
                  c.warns);
        EXPECT_EQ(logs.CountLevel(LogLevel::Warning), c.warns ? 1 : 0);
        EXPECT_EQ(trumpet->stopOnRelease, c.stopOnRelease || c.warns);
        EXPECT_EQ(trumpet->playback, c.playback);
        world.Destroy(go);
        Frames(1);
    }
}

// Kelo walking right through the toy yard plays every toy of this row with his stream as he passes.
TEST(ToyYardTest, AWalkThroughTheRowPlaysEveryToy) {
    World world;
    ASSERT_NO_FATAL_FAILURE(ShippedScenes::Open(world, 7));
    ASSERT_TRUE(SceneManager::LoadSceneNow("ToyYard"));
    world.Tick(0.02f);
    auto* movement = world.FindObjectOfType<PlayerMovement>();
    ASSERT_NE(movement, nullptr);
    auto* body = movement->gameObject().GetComponent<Rigidbody2D>();
    body->SetPosition({27, 0.3f});
    world.Tick(0.02f);
    LogCapture logs;
    movement->ProcessMovementInput({1, 0});
    for (int i = 0; i < 600 && body->Position().x < 51; ++i) world.Tick(0.02f);
    EXPECT_GE(body->Position().x, 51.f) << "Kelo walks through the row";
    for (const char* toy : {"Bottle", "Chimes", "Trumpet"})
        EXPECT_GE(logs.Count(std::string("AudioTrigger '") + toy + "': playing"), 1) << toy << "\n" << logs.Dump();
    EXPECT_GE(logs.Count("BubbleBlower 'BubbleBlower': bubble released"), 2) << logs.Dump();
    EXPECT_EQ(logs.CountLevel(LogLevel::Warning) + logs.CountLevel(LogLevel::Error), 0) << logs.Dump();
    PlayerBlower::SetBlowing(false);
    ShippedScenes::Close(world);
}
