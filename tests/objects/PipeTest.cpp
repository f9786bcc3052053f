// The pipe and its keys: one tone at a time, the latest blown key sounding, the keys stretching.
#include "Game/Pipe/Pipe.h"
#include "Engine/Audio/AudioEngine.h"
#include "Engine/Audio/AudioSource.h"
#include "Game/Pipe/PipeKey.h"
#include "level/LevelFixture.h"
#include <cmath>
#include <string>
#include <vector>

using namespace level_test;

namespace {

/// The game's pipe template at the origin: five keys at x = -1.6 … 1.6.
class PipeTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        AudioEngine::Get().UseNullBackend(32);
        GameObject* go = Spawn("templates/Pipe/Pipe", {0, 0, 0});
        ASSERT_NE(go, nullptr);
        pipe = go->GetComponent<Pipe>();
        ASSERT_NE(pipe, nullptr);
        for (auto& k : pipe->keys) keys.push_back(k.Get());
        ASSERT_EQ(keys.size(), 5u);
        src = pipe->audioSource.Get();
        ASSERT_NE(src, nullptr);
    }
    /// A stand-in for the blower's airstream: a weightless body on the airstream layer.
    Rigidbody2D* Stream(Vec2 pos, Vec2 velocity) {
        GameObject* go = Make("Stream", pos, "Airstream");
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetDrag(0);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize({3, 1.8f});
        box->SetIsTrigger(true);
        rb->SetVelocity(velocity);
        return rb;
    }
    std::string Sounding() const {
        PipeKey* k = pipe->PlayingKey();
        return k ? k->gameObject().Name() : "";
    }
    std::string Listed() {
        std::string out;
        for (PipeKey* k : pipe->TriggeredKeys()) out += (out.empty() ? "" : ",") + k->gameObject().Name();
        return out;
    }
    static float Stretch(PipeKey* k) { return k->visual->transform().LocalScale().y; }
    /// The fundamental of a clip's first channel, from the autocorrelation of half a second: the
    /// shortest lag (for 300..1500 Hz) that correlates nearly as well as the best one, refined between
    /// samples.
    static double Fundamental(const AudioClip& clip) {
        const auto& d = clip.Data();
        const int ch = clip.Channels(), sr = clip.Frequency();
        const int n = sr / 2;
        if (static_cast<int64_t>(n) + sr / 300 >= clip.Frames()) return 0;
        auto x = [&](int i) { return static_cast<double>(d[static_cast<size_t>(i * ch)]); };
        const int lo = sr / 1500, hi = sr / 300;
        std::vector<double> r(static_cast<size_t>(hi + 2), 0.0);
        double best = 0;
        for (int lag = lo; lag <= hi + 1; ++lag) {
            double acc = 0, e0 = 0, e1 = 0;
            for (int i = 0; i < n; ++i) {
                acc += x(i) * x(i + lag);
                e0 += x(i) * x(i);
                e1 += x(i + lag) * x(i + lag);
            }
            r[static_cast<size_t>(lag)] = acc / std::sqrt(e0 * e1 + 1e-9);
            best = std::max(best, r[static_cast<size_t>(lag)]);
        }
        for (int lag = lo + 1; lag <= hi; ++lag) {
            double a = r[static_cast<size_t>(lag - 1)], b = r[static_cast<size_t>(lag)],
                   c = r[static_cast<size_t>(lag + 1)];
            if (b >= 0.95 * best && b >= a && b >= c) {
                double shift = (a - c) / (2 * (a - 2 * b + c));
                return sr / (lag + shift);
            }
        }
        return 0;
    }

    Pipe* pipe = nullptr;
    AudioSource* src = nullptr;
    std::vector<PipeKey*> keys;
};

TEST_F(PipeTest, TemplateHasFiveDistinctTonesOnOneLoopingSource) {
    LogCapture logs;
    Frames(2);
    EXPECT_EQ(logs.CountLevel(LogLevel::Warning) + logs.CountLevel(LogLevel::Error), 0) << logs.Dump();
    EXPECT_TRUE(src->Loop());
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i]->parentPipe.Get(), pipe);
        EXPECT_EQ(keys[i]->airstreamLayer, LayerMask::NameToLayer("Airstream"));
        ASSERT_NE(keys[i]->ToneClip(), nullptr);
        for (size_t j = 0; j < i; ++j) EXPECT_NE(keys[i]->ToneClip(), keys[j]->ToneClip());
        EXPECT_NE(keys[i]->visual.Get(), nullptr);
    }
}

// Each key sounds its own note of a C major pentatonic from C5, lowest on the left.
TEST_F(PipeTest, KeysPlayTheFiveNotesOfAPentatonicScale) {
    const double notes[] = {523.25, 587.33, 659.26, 783.99, 880.00}; // C5 D5 E5 G5 A5
    for (size_t i = 0; i < keys.size(); ++i) {
        AudioClip* tone = keys[i]->ToneClip();
        ASSERT_NE(tone, nullptr);
        EXPECT_GE(tone->Length(), 1.f) << "a held tone, looped";
        double f = Fundamental(*tone);
        EXPECT_NEAR(1200 * std::log2(f / notes[i]), 0, 10) << "key " << i + 1 << " sounds " << f << " Hz";
    }
}

// Keys A, B, C blown and let go in mixed order: after every step, the key that sounds is the one
// blown most recently among those still blown. Blowing a key again while it is blown lists it once,
// and letting go of a key that is not blown changes nothing; neither leaves a tone with no one blowing.
TEST_F(PipeTest, TheLatestKeyStillBlownSounds) {
    PlayerBlower::SetBlowing(true); // else every key lets go on the next physics step
    Frames(1);
    PipeKey* keyA = keys[0];
    PipeKey* keyB = keys[1];
    PipeKey* keyC = keys[2];
    keyA->gameObject().SetName("A");
    keyB->gameObject().SetName("B");
    keyC->gameObject().SetName("C");
    struct Step {
        PipeKey* key;
        bool trigger;
        const char* sounding;
        const char* listed;
    };
    const Step steps[] = {
        {keyA, true, "A", "A"},     {keyB, true, "B", "A,B"},   {keyA, false, "B", "B"},   {keyC, true, "C", "B,C"},
        {keyA, true, "A", "B,C,A"}, {keyA, true, "A", "B,C,A"}, {keyA, false, "C", "B,C"}, {keyA, false, "C", "B,C"},
        {keyC, false, "B", "B"},    {keyB, true, "B", "B"},     {keyB, false, "", ""},     {keyC, false, "", ""},
    };
    int n = 0;
    for (const Step& s : steps) {
        if (s.trigger)
            s.key->Trigger();
        else
            s.key->Release();
        ++n;
        EXPECT_EQ(Sounding(), s.sounding) << "step " << n;
        EXPECT_EQ(Listed(), s.listed) << "step " << n;
        Frames(10);
        if (*s.sounding) {
            ASSERT_NE(pipe->PlayingKey(), nullptr) << "step " << n;
            EXPECT_TRUE(src->IsClipPlaying()) << "step " << n;
            EXPECT_EQ(src->Clip(), pipe->PlayingKey()->ToneClip()) << "step " << n;
            EXPECT_FLOAT_EQ(src->Volume(), pipe->InitialVolume()) << "step " << n << ": a new tone at full volume";
        } else {
            EXPECT_FALSE(src->IsPlaying()) << "step " << n << ": silent";
            EXPECT_EQ(src->Clip(), nullptr) << "step " << n;
        }
        for (PipeKey* k : {keyA, keyB, keyC})
            EXPECT_EQ(k->KeyActive(), Listed().find(k->gameObject().Name()) != std::string::npos) << "step " << n;
    }
}

TEST_F(PipeTest, SoundingKeyStretchesFromItsFootAndShrinksBack) {
    PlayerBlower::SetBlowing(true);
    Frames(1);
    PipeKey* a = keys[0];
    PipeKey* b = keys[1];
    a->Trigger();
    Frames(4); // 0.08 s: on the way
    EXPECT_GT(Stretch(a), 1.02f);
    EXPECT_LT(Stretch(a), 1.23f);
    Frames(4);
    EXPECT_NEAR(Stretch(a), 1.25f, 1e-4f);
    EXPECT_NEAR(a->visual->transform().LocalScale().x, 1.f, 1e-4f) << "only taller";
    b->Trigger(); // B takes over: A shrinks back, B stretches
    Frames(8);
    EXPECT_NEAR(Stretch(a), 1.f, 1e-4f);
    EXPECT_NEAR(Stretch(b), 1.25f, 1e-4f);
    b->Release(); // A is still blown: it comes back
    Frames(8);
    EXPECT_NEAR(Stretch(a), 1.25f, 1e-4f);
    EXPECT_NEAR(Stretch(b), 1.f, 1e-4f);
    EXPECT_EQ(pipe->PlayingKey(), a);
}

// The airstream sweeping over the keys while blowing: each key it reaches takes over, each key it
// leaves lets go, and when the blowing stops the tone fades out over 0.15 s and the source stops.
TEST_F(PipeTest, AirstreamSweepPlaysTheKeysInTurnAndStoppingFadesOut) {
    LogCapture logs;
    PlayerBlower::SetBlowing(true);
    // From the right, moving left: its far end reaches key 5 first.
    Rigidbody2D* stream = Stream({5.5f, 1.0f}, {-2, 0});
    std::vector<std::string> heard;
    for (int i = 0; i < 150 && heard.size() < 5; ++i) {
        Frames(1);
        std::string s = Sounding();
        if (!s.empty() && (heard.empty() || heard.back() != s)) heard.push_back(s);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"Key 5", "Key 4", "Key 3", "Key 2", "Key 1"}));
    EXPECT_EQ(logs.Count("Pipe 'Pipe': key 'Key 5' sounding"), 1) << logs.Dump();
    EXPECT_EQ(logs.Count("sounding"), 5);
    ASSERT_EQ(Sounding(), "Key 1");
    int active = 0;
    for (PipeKey* k : keys) active += k->KeyActive() ? 1 : 0;
    ASSERT_GE(active, 2) << "the stream covers several keys at once";

    stream->SetVelocity({0, 0});
    PlayerBlower::SetBlowing(false);
    Step(1); // the next physics step lets every key go
    for (PipeKey* k : keys) EXPECT_FALSE(k->KeyActive());
    EXPECT_EQ(Sounding(), "");
    EXPECT_TRUE(src->IsClipPlaying()) << "fading, not cut";
    Frames(3); // 0.06 s
    EXPECT_GT(src->Volume(), 0.1f);
    EXPECT_LT(src->Volume(), pipe->InitialVolume());
    Frames(6); // past 0.15 s
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_EQ(src->Clip(), nullptr);

    // The stream leaving while not blowing is not heeded, and coming back in while blowing plays again
    // at the volume the source had when the pipe was made.
    PlayerBlower::SetBlowing(true);
    stream->SetVelocity({-4, 0});
    Seconds(1.5f);
    EXPECT_EQ(Sounding(), "") << "the stream has left every key";
    stream->SetVelocity({4, 0});
    for (int i = 0; i < 40 && Sounding().empty(); ++i) Frames(1);
    EXPECT_EQ(Sounding(), "Key 1");
    EXPECT_FLOAT_EQ(src->Volume(), pipe->InitialVolume());
}

} // namespace
