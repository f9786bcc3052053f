// The story scenes: where each driver leads, the three ways out (each leaving once), sound on the
// way in and out, the texts one after another, the fireworks and the leave button's nudges.
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Input/Gamepad.h"
#include "Engine/Render/ParticleSystem.h"
#include "Flow/IntermezzoSO.h"
#include "FrontendFixture.h"
#include "Intermezzos/ButtonAlert.h"
#include "Intermezzos/DelayedText.h"
#include "Intermezzos/Fireworks.h"
#include "Intermezzos/Intermezzo.h"
#include "ZelmLib/CommonSound/CommonSound.h"
#include "ZelmLib/Music/Music.h"
#include <cmath>

using namespace frontend_test;
using ZelmLib::Music::Music;
using ZelmLib::Music::MusicTrack;

namespace {

// Shared steps for the story tests. Def and the scene's driver hand out the same definition
// object, so a test that edits a definition has to put the old value back.
class StoryScene : public FrontendTest {
protected:
    Intermezzos::Intermezzo* Driver() { return Find<Intermezzos::Intermezzo>("StoryController"); }
    static IntermezzoSO* Def(const std::string& id) {
        return Engine::AssetDatabase::Get().Load<IntermezzoSO>("data/intermezzos/" + id);
    }
    // Cuts the record from "intermezzoStates" to its end, so that a name found in the result can't
    // come from the level table written before it. Without that key the result is empty.
    static std::string StoredIntermezzos() {
        std::string s = Engine::PreferenceStore::GetString("saved_state", "");
        auto at = s.find("intermezzoStates");
        return at == std::string::npos ? "" : s.substr(at);
    }
    // One frame down and one up, so two calls in a row count as two separate presses.
    void Key(const char* name) {
        Engine::Keyboard::SetKey(name, true);
        Frames(1);
        Engine::Keyboard::SetKey(name, false);
        Frames(1);
    }
};

} // namespace

// Follows each scene from its leave button to the next scene. The waits add up to 2.5 s after the
// press: at 1.5 s nothing may have happened yet, and at 2.5 s the load, the viewed mark and the
// contest flag must all be settled.
TEST_F(StoryScene, EachDriverLeadsWhereItShould) {
    struct Case {
        const char* scene;
        const char* destination;
        bool marksViewed;
        bool contestForm;
    } cases[] = {
        {"Intro", "Level01", false, false},
        {"Intermezzo01", "LevelSelect", true, false},
        {"Intermezzo02", "LevelSelect", true, false},
        {"Outro", "LevelSelect", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        GameState::Reset();
        GameController::ResetForTests();
        // The two scenes that mark themselves viewed also save, and without this their record
        // would still be there for the next case.
        Engine::PreferenceStore::DeleteKey("saved_state");
        Open(c.scene, "Level01");
        ASSERT_NE(Driver(), nullptr);
        EXPECT_EQ(Driver()->IntermezzoDef(), Def(c.scene)) << "the scene carries its own definition";
        Seconds(1.5f);
        // Open emptied loads but not the log, where the refusal of an earlier case's destination
        // may still stand.
        log = std::make_unique<Engine::LogCapture>();
        Press("LeaveButton");
        Seconds(1.5f);
        EXPECT_TRUE(Requested().empty()) << "a second of pause, then the fade-out";
        if (c.marksViewed) {
            EXPECT_FALSE(GameState::HasIntermezzoBeenViewed(Def(c.scene))) << "only once the fade-out is over";
        }
        Seconds(1.f);
        EXPECT_EQ(Requested(), std::vector<std::string>{c.destination});
        EXPECT_EQ(GameState::HasIntermezzoBeenViewed(Def(c.scene)), c.marksViewed);
        if (c.marksViewed) {
            // Saved at once: the record on disk already says so.
            EXPECT_NE(StoredIntermezzos().find(std::string("\"") + c.scene + "\""), std::string::npos) << Stored();
            // Empties memory first, so the viewed mark checked below can only come from the stored
            // text.
            GameState::Reset();
            ASSERT_TRUE(GameState::OverwriteWithJsonData(Stored()));
            EXPECT_TRUE(GameState::HasIntermezzoBeenViewed(Def(c.scene)));
        }
        EXPECT_EQ(GameController::ShowContestForm, c.contestForm);
    }
}

// Goes through the five inputs that may leave a story, and shows for each that repeating it, or
// mixing it with the button, raises the event and loads the scene just once.
TEST_F(StoryScene, LeavesByButtonBackOrRightOnceEach) {
    enum class Way { Button, Back, RightArrow, DKey, PadRight };
    const std::pair<Way, const char*> ways[] = {{Way::Button, "leave button"},
                                                {Way::Back, "back button"},
                                                {Way::RightArrow, "right arrow"},
                                                {Way::DKey, "d key"},
                                                {Way::PadRight, "gamepad pad right"}};
    auto act = [this](Way w) {
        switch (w) {
        case Way::Button: Press("LeaveButton"); break;
        case Way::Back: BackButton(); break;
        case Way::RightArrow: Key("Right"); break;
        case Way::DKey: Key("D"); break;
        case Way::PadRight:
            // The pad is driven through its control name, down for a frame and then up, just as
            // Key does for the keyboard.
            Engine::Gamepad::OnButton(0, "dpad/right", true);
            Frames(1);
            Engine::Gamepad::OnButton(0, "dpad/right", false);
            Frames(1);
            break;
        }
    };
    for (auto& [way, what] : ways) {
        SCOPED_TRACE(what);
        // Clears key and pad state left from the previous way, so that each starts with nothing
        // held.
        Engine::InputSystem::Reset();
        Open("Intro", "Home");
        Seconds(1.5f);
        // Left, up and down do not leave.
        Key("Left");
        Key("Up");
        Key("Down");
        // More than the two seconds that a leave takes, so a wrong key that did start one would
        // have shown its load by now.
        Seconds(3.f);
        EXPECT_TRUE(Requested().empty());
        int proceeds = 0;
        // Counts the event itself, because several raises could still end in a single load. The
        // callback refers to a local counter, so it is unregistered before the loop pass ends.
        Driver()->proceed->RegisterAction(this, "count", [&proceeds] { ++proceeds; });
        act(way);
        act(way); // again at once: still one leave
        Seconds(0.5f);
        // Half a second later the leave is under way but the scene has not changed yet, so late
        // input still reaches the old scene.
        act(way); // after the button has shrunk away
        Press("LeaveButton");
        EXPECT_EQ(proceeds, 1) << "one leave, however often asked";
        Driver()->proceed->UnregisterAction(this, "count");
        Seconds(2.5f);
        EXPECT_EQ(Requested(), std::vector<std::string>{"Level01"});
    }
}

TEST_F(StoryScene, VoiceOverAfterItsDelayAndSilencedWhenLeaving) {
    Open("Intermezzo01", "Level01");
    auto* vo = ZelmLib::CommonSound::CommonSound::VOChannel();
    ASSERT_NE(vo, nullptr);
    IntermezzoSO* def = Def("Intermezzo01");
    ASSERT_NE(def->voiceover.Get(), nullptr);
    // Stops 0.1 s short of the delay, and the next wait ends 0.1 s beyond it, so the start is
    // pinned between the two checks.
    Seconds(def->voiceoverDelay - 0.1f);
    EXPECT_NE(vo->Clip(), def->voiceover.Get()) << "not before its delay";
    Seconds(0.2f);
    EXPECT_EQ(vo->Clip(), def->voiceover.Get());
    EXPECT_TRUE(vo->IsPlaying());
    // The fade is measured against this volume, not against 1, so the test holds for other volume
    // settings above one half.
    float full = vo->Volume();
    EXPECT_GT(full, 0.5f);
    Press("LeaveButton");
    // Half of the fade: about half the volume should be left, and the limit of 0.8 leaves room for
    // its shape.
    Seconds(0.25f);
    EXPECT_LT(vo->Volume(), full * 0.8f);
    EXPECT_GT(vo->Volume(), 0.f) << "fades over half a second";
    // 0.55 s after the press in all, just past the end of the fade.
    Seconds(0.3f);
    EXPECT_NEAR(vo->Volume(), 0.f, 1e-4f);
}

TEST_F(StoryScene, MusicFollowsEachDefinitionOnTheWayInAndOut) {
    struct Case {
        const char* scene;
        bool fadesWhenLeaving;
    } cases[] = {{"Intro", true}, {"Intermezzo01", true}, {"Intermezzo02", false}, {"Outro", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // Each case arrives from a scene that played no music (the player outlives the scenes).
        if (Music::Instance()) Music::Instance()->Stop();
        Open(c.scene, "Level01");
        Music* music = Music::Instance();
        ASSERT_NE(music, nullptr);
        EXPECT_EQ(music->CurrentTrack(), Def(c.scene)->musicTrack);
        EXPECT_EQ(Def(c.scene)->fadeMusicWhenLeaving, c.fadesWhenLeaving) << "as the story plan has it";
        Seconds(1.2f);
        Press("LeaveButton");
        // One second of pause and half of the fade-out. A definition that fades its music must be
        // well on its way down; the others must not have changed at all.
        Seconds(1.5f);
        EXPECT_EQ(music->FadingOut(), c.fadesWhenLeaving);
        ASSERT_NE(music->AudioSource(), nullptr);
        if (c.fadesWhenLeaving) {
            // Over the pause and the fade-out together (2 s): a quarter of the way from the end now.
            EXPECT_LT(music->AudioSource()->Volume(), music->InitialVolume() * 0.75f);
        } else {
            EXPECT_FLOAT_EQ(music->AudioSource()->Volume(), music->InitialVolume());
            // 2.5 s after the press, so the change of scene has been asked for and the track must
            // still be set.
            Seconds(1.f);
            EXPECT_NE(music->CurrentTrack(), MusicTrack::None) << "the tune carries on into the next scene";
        }
    }
    // A definition with no track stops whatever plays.
    Open("Intro", "Home");
    ASSERT_NE(Music::Instance(), nullptr);
    // Something has to be playing here, or finding no track afterwards would prove nothing.
    ASSERT_NE(Music::Instance()->CurrentTrack(), MusicTrack::None);
    IntermezzoSO* intro = Def("Intro");
    MusicTrack authored = intro->musicTrack;
    intro->musicTrack = MusicTrack::None;
    Open("Intro", "Home");
    // The definition is a shared asset, so the authored track goes back as soon as the opening
    // frame has used it and before the check.
    intro->musicTrack = authored;
    EXPECT_EQ(Music::Instance()->CurrentTrack(), MusicTrack::None);
}

TEST_F(StoryScene, TextsAppearOneAfterAnotherAndAllFadeWhenLeaving) {
    Open("Intro", "Home");
    auto* first = Find<Intermezzos::DelayedText>("Text 1");
    auto* second = Find<Intermezzos::DelayedText>("Text 2");
    auto* third = Find<Intermezzos::DelayedText>("Text 3");
    ASSERT_TRUE(first && second && third);
    // The second text names one other text to hide, and the checks below expect that to be the
    // first.
    ASSERT_EQ(second->hideAnotherOnShow.size(), 1u);
    EXPECT_EQ(first->Alpha(), 0.f);
    Seconds(first->delay + first->attack + 0.1f);
    EXPECT_NEAR(first->Alpha(), 1.f, 1e-3f);
    EXPECT_EQ(second->Alpha(), 0.f);
    // Half a second before the second line the first one starts to go.
    float now = Engine::Time::TimeSinceStart();
    // Ends 0.2 s before the second text is due and 0.3 s into the first one's fade. With a delay
    // of 6 s and 3 s gone, the wait is 2.8 s and ends at 5.8 s.
    Seconds(second->delay - 0.5f - now + 0.3f);
    EXPECT_LT(first->Alpha(), 1.f);
    EXPECT_EQ(second->Alpha(), 0.f);
    // Now 0.3 s past the second text's delay, so it must have begun to appear.
    Seconds(0.5f);
    EXPECT_GT(second->Alpha(), 0.f);
    Seconds(second->attack);
    EXPECT_NEAR(second->Alpha(), 1.f, 1e-3f);
    EXPECT_NEAR(first->Alpha(), 0.f, 1e-3f);

    // What leaving raises, without leaving (the next scene would take the texts away).
    ASSERT_NE(second->proceed.Get(), nullptr);
    // Raised directly instead of through the leave button, which would also start the change of
    // scene.
    second->proceed->Raise();
    Seconds(second->release + 0.1f);
    for (auto* t : {first, second, third}) EXPECT_NEAR(t->Alpha(), 0.f, 1e-3f) << t->gameObject().Name();
    // Waits the third text's whole delay once more, so its time has surely passed however long the
    // test has run up to here.
    Seconds(third->delay);
    EXPECT_NEAR(third->Alpha(), 0.f, 1e-3f) << "a line not yet shown never comes once the scene is left";
}

// The first burst has to happen where the scene places it. After that the test watches the
// particle system move and takes each new position as a new burst, checking its place and the time
// since the last one.
TEST_F(StoryScene, FireworksBurstFirstWhereAuthoredThenInsideTheirArea) {
    Open("Outro", "Level01");
    auto* fw = Find<Intermezzos::Fireworks>("Fireworks");
    ASSERT_NE(fw, nullptr);
    Engine::ParticleSystem* burst = fw->particleSys.Get();
    ASSERT_NE(burst, nullptr);
    // Read before any burst, while the system is still at its place in the scene.
    Engine::Vec3 authored = burst->transform().Position();
    Seconds(fw->initialDelay - 0.1f);
    EXPECT_FALSE(burst->IsAlive());
    Seconds(0.2f);
    EXPECT_TRUE(burst->IsAlive()) << "the first burst";
    EXPECT_EQ(burst->transform().Position(), authored);
    std::vector<float> pops;
    Engine::Vec3 last = authored;
    float lastTime = Engine::Time::TimeSinceStart();
    // 720 frames, or 12 s. With gaps of at most three seconds that leaves room for the three
    // bursts asked for below.
    for (int f = 0; f < 60 * 12; ++f) {
        Frames(1);
        Engine::Vec3 p = burst->transform().Position();
        if (p.x != last.x || p.y != last.y) {
            float t = Engine::Time::TimeSinceStart();
            pops.push_back(t - lastTime);
            lastTime = t;
            last = p;
            // The area's x and y are its lowest corner, so the allowed range runs from there to x
            // plus width and y plus height.
            EXPECT_GE(p.x, fw->area.x);
            EXPECT_LE(p.x, fw->area.x + fw->area.width);
            EXPECT_GE(p.y, fw->area.y);
            EXPECT_LE(p.y, fw->area.y + fw->area.height);
            EXPECT_TRUE(burst->IsAlive());
        }
    }
    ASSERT_GE(pops.size(), 3u) << "a burst every one to three seconds";
    for (float gap : pops) {
        // 0.05 s is three frames of slack, since bursts can only be noticed on whole frames.
        EXPECT_GE(gap, fw->minPeriod - 0.05f);
        EXPECT_LE(gap, fw->maxPeriod + 0.05f);
    }
}

TEST_F(StoryScene, LeaveButtonIsNudgedAfterItsDelayThenEveryFewSeconds) {
    Open("Intermezzo02", "Level01");
    auto* alert = Find<Intermezzos::ButtonAlert>("LeaveButton");
    ASSERT_NE(alert, nullptr);
    auto angle = [&] { return std::fabs(alert->transform().LocalEulerAngles().z); };
    auto turned = [&] {
        float a = angle();
        // Angles may be given from 0 to 360, where a tilt of -2 degrees reads as 358. Only values
        // within 0.01 of either end count as straight.
        return a > 0.01f && a < 359.99f;
    };
    Seconds(alert->initialDelay - 0.2f);
    EXPECT_FALSE(turned()) << "still before the first nudge";
    // Taken before the nudge, so it holds the time of the first one; the difference below is then
    // the period chosen for the second.
    float firstAlert = alert->nextAlert;
    int nudgedFrames = 0;
    // Half a second, from 0.2 s before the nudge to 0.3 s after it. Frames are counted because the
    // button swings and may pass through straight at any single look.
    for (int f = 0; f < 30; ++f) {
        Frames(1);
        nudgedFrames += turned() ? 1 : 0;
    }
    EXPECT_GT(nudgedFrames, 0);
    // The time must have moved on by at least the shortest period, which shows that a nudge also
    // plans the next one.
    EXPECT_GE(alert->nextAlert - firstAlert, alert->minPeriod - 0.05f);
    EXPECT_LE(alert->nextAlert - firstAlert, alert->maxPeriod + 0.5f);
}

TEST_F(StoryScene, EveryFrontEndSceneIsInTheBuildAndLoadsCleanly) {
    for (const char* scene : {"Home", "Intro", "Intermezzo01", "Intermezzo02", "Outro"}) {
        SCOPED_TRACE(scene);
        EXPECT_TRUE(Engine::SceneManager::IsInBuild(scene));
        // A capture of its own for each scene, so that a message is reported under the scene that
        // caused it.
        Engine::LogCapture capture;
        Open(scene, "Level01");
        Seconds(2.f);
        int problems = 0;
        for (auto& e : capture.Entries()) {
            // Everything above Info counts as a problem, so a mere warning fails the test too.
            if (e.level == Engine::LogLevel::Info) continue;
            // The map comes from its own branch; until then the catalogue names it as missing.
            if (e.message.find("'LevelSelect'") != std::string::npos) continue;
            ADD_FAILURE() << e.message;
            ++problems;
        }
        EXPECT_EQ(problems, 0);
        // Home has no story driver, and looking for one there would itself record a failure.
        if (std::string(scene) != "Home") {
            ASSERT_NE(Driver(), nullptr);
            ASSERT_NE(Driver()->IntermezzoDef(), nullptr);
            EXPECT_EQ(Driver()->IntermezzoDef()->intermezzoId, scene) << "the flow loads it by that id";
            EXPECT_NE(Driver()->IntermezzoDef()->voiceover.Get(), nullptr) << "every story is told aloud";
            EXPECT_NE(Driver()->IntermezzoDef()->ambience.Get(), nullptr);
        }
    }
}

// Renames the definition in memory and expects a warning that gives both names. The scene still
// opens, so the mismatch is reported but does not stop it.
TEST_F(StoryScene, ADefinitionNamedUnlikeItsSceneIsReported) {
    IntermezzoSO* intro = Def("Intro");
    ASSERT_NE(intro, nullptr);
    const std::string authored = intro->intermezzoId;
    intro->intermezzoId = "Prologue";
    // Starts before the scene opens, because the warning is expected during the load or the first
    // frame.
    Engine::LogCapture capture;
    Open("Intro", "Home");
    // Restored before the check, so the shared definition is right again for later tests whatever
    // the outcome.
    intro->intermezzoId = authored;
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning,
                                 "Intermezzo Definition intermezzoId 'Prologue' does not match current Intermezzo "
                                 "Scene name 'Intro'"))
        << capture.Dump();
}
