/*
 * Lets a test walk through whole scenes and read back what they did. SetUp gives each test an
 * empty store, reset game state and input, and a platform backend the test controls; TearDown
 * undoes this in turn. Time moves when the test calls Frames or Seconds, directly or through Open
 * and BackButton. What a scene asked for is gathered from two places, the loading event and the
 * error log, and Requested joins them.
 */
#pragma once
// The shipped front-end scenes in a fresh world over a fresh preference store, stepped by hand.
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Input/Keyboard.h"
#include "Engine/Platform/Platform.h"
#include "Engine/Platform/PlatformBackend.h"
#include "Engine/Platform/PreferenceStore.h"
#include "Engine/Platform/SecureStorageBackend.h"
#include "Engine/Scenes/SceneManager.h"
#include "Engine/UI/Button.h"
#include "Flow/GameController.h"
#include "Flow/GameDataSync.h"
#include "Flow/GameState.h"
#include "Flow/PlayerApp.h"
#include "ZelmLib/ScreenFader/ScreenFader.h"
#include "ZelmLib/ScreenFader/ScreenFaderManager.h"
#include "level/ShippedScenes.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace frontend_test {

/// A desktop-like platform whose back button the test presses and whose "send to background" is counted.
class TestPlatform final : public Engine::PlatformBackend {
public:
    int backgroundRequests = 0;
    bool backDown = false;
    Engine::PlatformFlags Flags() const override { return {}; }
    void SendToBackground() override { ++backgroundRequests; }
    bool Vibrate(int64_t) override { return false; }
    bool Vibrate(const std::vector<int64_t>&, int) override { return false; }
    bool BackButtonDown() const override { return backDown; }
    std::unique_ptr<Engine::SecureStorageBackend> CreateSecureStorage() override { return nullptr; }
};

class FrontendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal assertion inside Open would return from Open alone; the wrapper makes SetUp stop
        // as well.
        ASSERT_NO_FATAL_FAILURE(ShippedScenes::Open(world, 99));
        std::random_device rd;
        // Two random numbers in the name keep test processes that run side by side from sharing,
        // and later deleting, one directory.
        prefsDir =
            std::filesystem::temp_directory_path() / ("kelo-frontend-" + std::to_string(rd()) + std::to_string(rd()));
        Engine::PreferenceStore::ResetForTests();
        Engine::PreferenceStore::Open(prefsDir.string());
        GameState::Reset();
        GameDataSync::SetImplementationFactory({});
        PlayerApp::Scenes::ResetForTests();
        PlayerApp::SceneLoadHook();
        Engine::InputSystem::Reset();
        auto p = std::make_unique<TestPlatform>();
        // Taken before the move, which leaves p null. The backend owns the object, so this pointer
        // must not be used after TearDown swaps the backend.
        platform = p.get();
        Engine::Platform::SetBackend(std::move(p));
        log = std::make_unique<Engine::LogCapture>();
        Engine::SceneManager::SceneLoading().AddListener(this, "test",
                                                         [this](const std::string& s) { loads.push_back(s); });
    }
    void TearDown() override {
        log.reset();
        PlayerApp::Scenes::ResetForTests();
        ShippedScenes::Close(world);
        Engine::InputSystem::Reset();
        Engine::Platform::SetBackend(nullptr);
        Engine::PreferenceStore::ResetForTests();
        GameState::Reset();
        GameController::ResetForTests();
        std::error_code ec;
        // The error code overload keeps a failed deletion from throwing out of TearDown.
        std::filesystem::remove_all(prefsDir, ec);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(1.f / 60);
    }
    // Rounds to the nearest whole frame: 1.2 s gives 72 frames. A zero or negative time runs none.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    /// Loads a scene as if the game came there from cameFrom, and runs its first frame.
    void Open(const std::string& scene, const std::string& cameFrom = "Startup") {
        ASSERT_TRUE(Engine::SceneManager::LoadSceneNow(scene));
        // Must come before the first frame, so that scene code running in that frame sees
        // cameFrom.
        PlayerApp::Scenes::SetPreviouslyLoaded(cameFrom);
        // Whatever was recorded on the way in is not something the scene asked for.
        loads.clear();
        Frames(1);
    }

    /// Every scene load asked for since the scene opened: those that loaded and those refused
    /// because the scene is not in this build (the map arrives with its own branch).
    std::vector<std::string> Requested() const {
        // Successful loads come first and refused ones after them, so the result is not in order
        // of time.
        std::vector<std::string> out = loads;
        const std::string prefix = "Scene '";
        for (auto& e : log->Entries()) {
            auto at = e.message.find(prefix);
            if (e.level != Engine::LogLevel::Error || at == std::string::npos ||
                e.message.find("couldn't be loaded") == std::string::npos)
                continue;
            // For "Scene 'LevelSelect' couldn't be loaded" the name starts at 7 and the closing
            // quote is at 18, which cuts out the 11 letters between them.
            auto start = at + prefix.size();
            out.push_back(e.message.substr(start, e.message.find('\'', start) - start));
        }
        return out;
    }

    // A missing object records a failure here, but a missing component just gives null, so callers
    // check the result before using it.
    template <class T> T* Find(const std::string& objectName) {
        Engine::GameObject* go = world.FindObjectByName(objectName);
        EXPECT_NE(go, nullptr) << objectName;
        return go ? go->GetComponent<T>() : nullptr;
    }
    Engine::GameObject* Object(const std::string& name) {
        Engine::GameObject* go = world.FindObjectByName(name);
        EXPECT_NE(go, nullptr) << name;
        return go;
    }
    void Press(const std::string& buttonObject) {
        auto* b = Find<Engine::Button>(buttonObject);
        // Ends Press only; the calling test runs on after the failure.
        ASSERT_NE(b, nullptr) << buttonObject;
        b->Press();
    }
    /// One frame with the back button down, one with it up.
    void BackButton() {
        platform->backDown = true;
        Frames(1);
        platform->backDown = false;
        Frames(1);
    }
    static ZelmLib::ScreenFader::ScreenFader* Fader() {
        auto* m =
            Engine::AssetDatabase::Get().Load<ZelmLib::ScreenFader::ScreenFaderManager>("data/ScreenFaderManager");
        return m ? m->GetScreenFader() : nullptr;
    }
    // An absent record and an empty one both read as "".
    static std::string Stored() { return Engine::PreferenceStore::GetString("saved_state", ""); }
    static void Store(const std::string& text) { ASSERT_TRUE(Engine::PreferenceStore::SetString("saved_state", text)); }
    /// Files beside the store that hold a kept-aside unreadable record.
    int KeptCopies() const {
        int n = 0;
        std::error_code ec;
        // A directory that can't be read gives an empty range through ec, so the count is then 0.
        for (auto& e : std::filesystem::directory_iterator(prefsDir, ec))
            if (e.path().filename().string().rfind("saved_state.unreadable", 0) == 0) ++n;
        return n;
    }

    Engine::World world;
    std::filesystem::path prefsDir;
    TestPlatform* platform = nullptr;
    // Tests put a new capture here to forget refused loads from earlier steps.
    std::unique_ptr<Engine::LogCapture> log;
    std::vector<std::string> loads;
};

} // namespace frontend_test
