/*
 * Tests the platform layer: back button, vibration, device flags, foreground state and the storage
 * of secrets. These modules are reached through static calls and keep state between tests, so the
 * fixture resets them around each one. Tests install a backend that records requests, or the
 * desktop backend with a callback that collects rumbles, then act through the static calls and
 * look at what was recorded. The last test starts further out, pushing SDL events through a real
 * window to see them arrive as foreground changes.
 */
#include "Engine/Platform/Platform.h"
#include "Engine/App/App.h"
#include "Engine/Core/Log.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Platform/DesktopPlatformBackend.h"
#include "Engine/Platform/MemorySecureStorage.h"
#include "Engine/Platform/PreferenceStore.h"
#include "Engine/Platform/SecureStorage.h"
#include "Engine/Window/Window.h"
#include "core/TestSupport.h"
#include <SDL.h>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <vector>

using namespace Engine;

namespace {

// One rumble as the desktop backend asked for it, after it has summed a pattern or limited the
// length.
struct Rumble {
    float strength;
    int milliseconds;
};

/// A platform whose device calls are recorded.
class RecordingPlatform final : public PlatformBackend {
public:
    PlatformFlags flags;
    int backgroundRequests = 0;
    bool backDown = false;
    // When false, CreateSecureStorage returns null, which is how a platform says it has no store
    // of its own. SecureStorage must still keep values for the run in that case.
    bool ownSecureStorage = true;
    PlatformFlags Flags() const override { return flags; }
    void SendToBackground() override { ++backgroundRequests; }
    bool Vibrate(int64_t) override { return false; }
    bool Vibrate(const std::vector<int64_t>&, int) override { return false; }
    bool BackButtonDown() const override { return backDown; }
    // Makes a new, empty store on each call, so secrets do not carry over from one created
    // earlier.
    std::unique_ptr<SecureStorageBackend> CreateSecureStorage() override {
        return ownSecureStorage ? std::make_unique<MemorySecureStorage>() : nullptr;
    }
};

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        InputSystem::Reset();
        // Null brings back the build's own backend, which reports itself as standalone and not
        // mobile.
        Platform::SetBackend(nullptr);
        SecureStorage::SetBackend(nullptr);
    }
    void TearDown() override {
        InputSystem::Reset();
        // The desktop backend's callback holds a pointer to this fixture, so the backend has to go
        // before the fixture is destroyed.
        Platform::SetBackend(nullptr);
        Platform::SetInForeground(true);
        // Listeners capture a test's local vector by reference, so none may stay registered for a
        // later test.
        Platform::ForegroundChanged().Clear();
        SecureStorage::SetBackend(nullptr);
        PreferenceStore::ResetForTests();
        Log::SetConsoleEnabled(true);
    }
    /// The desktop backend with its gamepad rumbles recorded instead of sent.
    DesktopPlatformBackend* InstallDesktopRecordingRumbles() {
        // Returning true tells the backend that a rumble was sent, and Vibrate passes that result
        // on to its caller.
        auto backend = std::make_unique<DesktopPlatformBackend>([this](float s, int ms) {
            rumbles_.push_back({s, ms});
            return true;
        });
        // Ownership moves to Platform, so the returned pointer is valid only until the next
        // SetBackend call.
        auto* raw = backend.get();
        Platform::SetBackend(std::move(backend));
        return raw;
    }
    std::vector<Rumble> rumbles_;
};

ScriptedInputEvent Key(const char* name, bool down) {
    ScriptedInputEvent e;
    e.kind = ScriptedInputEvent::Kind::Key;
    e.name = name;
    e.down = down;
    return e;
}

/// Whether any file under the folder (at any depth) holds the text.
bool AnyFileHolds(const std::string& folder, const std::string& text) {
    // Compares raw bytes, so it finds text only where it is stored unescaped. The folder must
    // exist, or the iterator throws.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        if (s.str().find(text) != std::string::npos) return true;
    }
    return false;
}

} // namespace

TEST_F(PlatformTest, BackButtonIsPressedOnlyInTheFrameItWentDown) {
    // Frame → key events of that frame.
    std::map<int, std::vector<ScriptedInputEvent>> script = {
        {2, {Key("Escape", true)}},  {5, {Key("Escape", false)}}, {7, {Key("Escape", true)}},
        {9, {Key("Escape", false)}}, {11, {Key("Escape", true)}},
    };
    std::vector<int> pressedIn;
    for (int frame = 0; frame < 14; ++frame) {
        // Starts the frame before its events are applied, so an earlier press stops counting as
        // new. Escape is held from frame 2 until its release in frame 5, yet only frame 2 reports
        // a press.
        InputSystem::BeginFrame();
        // Indexing the map adds an empty list for a frame without events, so the loop simply does
        // nothing there.
        for (auto& e : script[frame]) InputSystem::Apply(e, false);
        if (Platform::BackButtonPressed()) pressedIn.push_back(frame);
    }
    EXPECT_EQ(pressedIn, (std::vector<int>{2, 7, 11})) << "held frames are no new press";
}

TEST_F(PlatformTest, DesktopVibrationRumblesTheGamepadsForTheRequestedLength) {
    InstallDesktopRecordingRumbles();
    struct Case {
        const char* what;
        // Parts alternate between pause and vibration, starting with a pause: {100, 200, 50, 300}
        // rumbles for 200 + 300 = 500 ms.
        std::vector<int64_t> pattern; // empty: a single vibration of `single` ms
        int64_t single;
        // The backend takes an int, so a request of 2^40 ms is expected to be cut to INT_MAX
        // rather than wrap round.
        int expectedMs; // 0: no rumble asked for
    } cases[] = {
        {"stomp", {}, 33, 33},
        {"compost flush", {}, 500, 500},
        {"zero length", {}, 0, 0},
        {"negative length", {}, -20, 0},
        {"beyond what a gamepad takes", {}, int64_t{1} << 40, INT_MAX},
        {"pattern: only the on parts count", {100, 200, 50, 300}, 0, 500},
        {"pattern: negative parts are nothing", {0, -5, 10, 40}, 0, 40},
        {"pattern of pauses only", {250}, 0, 0},
    };
    for (const auto& c : cases) {
        rumbles_.clear();
        bool vibrated = c.pattern.empty() ? Platform::Vibrate(c.single) : Platform::Vibrate(c.pattern, -1);
        // With nothing to play, the callback must not be called at all, not even with a length of
        // zero, and Vibrate must return false.
        if (c.expectedMs == 0) {
            EXPECT_TRUE(rumbles_.empty()) << c.what;
            EXPECT_FALSE(vibrated) << c.what;
            continue;
        }
        // A whole pattern becomes a single rumble. The assertion stops the test here because the
        // next lines read the first element.
        ASSERT_EQ(rumbles_.size(), 1u) << c.what;
        EXPECT_EQ(rumbles_[0].milliseconds, c.expectedMs) << c.what;
        EXPECT_FLOAT_EQ(rumbles_[0].strength, DesktopPlatformBackend::RumbleStrength) << c.what;
        EXPECT_TRUE(vibrated) << c.what;
    }
}

TEST_F(PlatformTest, DesktopWithoutAGamepadVibratesNothing) {
    // The build's own backend rumbles through the input devices: none are connected in a test.
    EXPECT_FALSE(Platform::Vibrate(250));
    EXPECT_TRUE(Platform::Standalone());
    EXPECT_FALSE(Platform::Mobile());
}

TEST_F(PlatformTest, FlagsAndLeavingTheAppGoThroughTheInstalledBackend) {
    auto phone = std::make_unique<RecordingPlatform>();
    // Only the first flag is set, and that is the one Mobile reports.
    phone->flags = {true, false, false};
    auto* raw = phone.get();
    Platform::SetBackend(std::move(phone));
    EXPECT_TRUE(Platform::Mobile());
    EXPECT_FALSE(Platform::Standalone());
    LogCapture log;
    Platform::SendToBackground();
    EXPECT_EQ(raw->backgroundRequests, 1);
    EXPECT_TRUE(log.ContainsPart("goes to the background"));
    raw->backDown = true;
    // No key event was applied, so this press comes from the backend alone.
    EXPECT_TRUE(Platform::BackButtonPressed());

    // Destroys the recording backend, so the raw pointer must not be used from here on.
    Platform::SetBackend(nullptr);
    EXPECT_FALSE(Platform::Mobile());
    EXPECT_TRUE(Platform::Standalone());
}

TEST_F(PlatformTest, ForegroundChangesAreRaisedOncePerChange) {
    std::vector<bool> raised;
    Platform::ForegroundChanged().AddListener([&](bool inForeground) { raised.push_back(inForeground); });
    // Relies on TearDown putting the state back to foreground after each test.
    EXPECT_TRUE(Platform::InForeground());
    Platform::SetInForeground(true); // no change
    Platform::SetInForeground(false);
    Platform::SetInForeground(false); // focus lost, then minimised: still one change
    EXPECT_FALSE(Platform::InForeground());
    Platform::SetInForeground(true);
    EXPECT_EQ(raised, (std::vector<bool>{false, true}));
}

TEST_F(PlatformTest, SecretsNeverReachTheDataFolder) {
    TestSupport::TempAssets folder;
    std::string data = folder.Path("data");
    PreferenceStore::Open(data);
    for (bool ownStore : {true, false}) {
        SCOPED_TRACE(ownStore ? "the platform's own store" : "a platform without a store of its own");
        auto platform = std::make_unique<RecordingPlatform>();
        platform->ownSecureStorage = ownStore;
        Platform::SetBackend(std::move(platform));
        // Drops the store and secrets of the previous round, so this one works with the platform
        // just installed.
        SecureStorage::SetBackend(nullptr);

        SecureStorage::Set("Orbelin.password", "s3cret-kelo");
        SecureStorage::Set("Orbelin.token", "t0ken-kelo");
        PreferenceStore::SetString("user", "mia"); // every change writes the file and its backup
        PreferenceStore::SetString("saved_state", "{}");
        PreferenceStore::Save();
        EXPECT_EQ(SecureStorage::Get("Orbelin.password").value_or(""), "s3cret-kelo");
        EXPECT_FALSE(SecureStorage::Persistent()) << "no keyring here: secrets last for the run";
        // Proves that the scan can find stored text; without it, an empty folder would let the two
        // checks below pass for no reason.
        ASSERT_TRUE(AnyFileHolds(data, "mia")) << "the scan reads the store's files";
        EXPECT_FALSE(AnyFileHolds(data, "s3cret-kelo"));
        EXPECT_FALSE(AnyFileHolds(data, "t0ken-kelo"));

        SecureStorage::Delete("Orbelin.password");
        EXPECT_FALSE(SecureStorage::Get("Orbelin.password").has_value());
        SecureStorage::SetBackend(nullptr); // a new run
        EXPECT_FALSE(SecureStorage::Get("Orbelin.token").has_value());
    }
}

TEST_F(PlatformTest, TheWindowReportsGoingToTheBackgroundAndBack) {
    // A real window on SDL's display-less driver; its event pump feeds the platform module.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    AppConfig config;
    config.windowWidth = 64;
    config.windowHeight = 48;
    ASSERT_TRUE(Window::Open(config));
    Window::PollEvents(); // the window's own start-up events
    // Fixes the starting state before the listener is added, so start-up events cannot appear in
    // the recorded changes.
    Platform::SetInForeground(true);
    std::vector<bool> raised;
    Platform::ForegroundChanged().AddListener([&](bool inForeground) { raised.push_back(inForeground); });
    // Pumps the queue after each event, so its effect is visible to the very next check. The
    // second argument matters only for window events; the app events pass 0.
    auto push = [](Uint32 type, Uint8 windowEvent) {
        SDL_Event e{};
        e.type = type;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
        Window::PollEvents();
    };
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(Platform::InForeground());
    // Already in the background through the lost focus, so this raises nothing, but it must be
    // remembered: regaining focus alone does not bring the app back.
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(Platform::InForeground()) << "focused but still minimised";
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(Platform::InForeground());
    // The app-level events raise a change of their own each, giving the second false and true in
    // the expected list.
    push(SDL_APP_WILLENTERBACKGROUND, 0);
    push(SDL_APP_DIDENTERFOREGROUND, 0);
    Window::Close();
    // Keeps the dummy driver from applying to windows opened later in the same process.
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(raised, (std::vector<bool>{false, true, false, true}));
}
