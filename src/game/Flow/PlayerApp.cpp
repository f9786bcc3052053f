/*
 * Wraps the engine's scene loading and keeps a two-entry record of scene names: the current one
 * and the one before. A listener installed during static initialisation waits for the first load,
 * then gives way to the lasting listener, Scenes::OnSceneLoaded. From then on each reported load
 * moves the current name into previouslyLoaded_, which Scene::WasPrevious compares against.
 */
#include "Flow/PlayerApp.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"
#include "Flow/IntermezzoSO.h"
#include "Flow/LevelSO.h"

void PlayerApp::Exit() { Engine::Platform::SendToBackground(); }

void PlayerApp::SceneLoadHook() {
    Engine::SceneManager::SceneLoaded().AddListener(&typeid(PlayerApp), "Scenes.OnSceneLoaded", &Scenes::OnSceneLoaded);
    // The load that led here was reported before OnSceneLoaded was registered, so the active scene
    // is recorded by hand.
    Scenes::OnSceneLoaded(Engine::SceneManager::ActiveSceneName(), Engine::LoadSceneMode::Single);
}

PlayerApp::Scenes::Scene::Scene(std::string name) : Name(std::move(name)) {
    if (!Engine::SceneManager::IsInBuild(Name))
        Engine::Log::Warning(
            Engine::Format("Scene called '{0}', referenced in {1}, is not included in build.", Name, "PlayerApp"));
}

void PlayerApp::Scenes::Scene::Load() const { Engine::SceneManager::LoadScene(Name); }

std::shared_ptr<Engine::AsyncOperation> PlayerApp::Scenes::Scene::LoadAsync(bool allowSceneActivation) const {
    auto op = Engine::SceneManager::LoadSceneAsync(Name);
    op->allowSceneActivation = allowSceneActivation;
    return op;
}

bool PlayerApp::Scenes::Scene::WasPrevious() const { return Name == previouslyLoaded_; }

void PlayerApp::Scenes::LoadLevelScene(const LevelSO* levelDef) {
    if (levelDef) Engine::SceneManager::LoadScene(levelDef->levelId);
}

void PlayerApp::Scenes::LoadIntermezzoScene(const IntermezzoSO* intermezzoDef) {
    if (intermezzoDef) Engine::SceneManager::LoadScene(intermezzoDef->intermezzoId);
}

void PlayerApp::Scenes::RestartCurrentScene() {
    Engine::SceneManager::LoadScene(Engine::SceneManager::ActiveSceneIndex());
}

void PlayerApp::Scenes::LoadNextScene() {
    Engine::SceneManager::LoadScene(Engine::SceneManager::ActiveSceneIndex() + 1);
}

void PlayerApp::Scenes::OnSceneLoaded(const std::string& scene, Engine::LoadSceneMode) {
    // The old name must be moved before it is overwritten. Going from "Home" to "Intro" leaves
    // "Home" as previous; restarting "Intro" then makes both names "Intro".
    previouslyLoaded_ = loaded_;
    loaded_ = scene;
    // Recorded sessions and testers follow the way through the scenes by this line.
    Engine::Log::Info("Scene loaded: " + scene);
}

void PlayerApp::Scenes::ResetForTests() {
    previouslyLoaded_.clear();
    loaded_.clear();
    Engine::SceneManager::SceneLoaded().RemoveListener(&typeid(PlayerApp), "Scenes.OnSceneLoaded");
}

namespace {
// The scene catalogue starts recording once the first scene has loaded.
const bool g_sceneLoadHookInstalled = [] {
    // Only the address matters, as the listener's identity; being static, it can be used in the
    // lambda without a capture.
    static int key;
    Engine::SceneManager::SceneLoaded().AddListener(
        &key, "PlayerApp.SceneLoadHook", [](const std::string&, Engine::LoadSceneMode) {
            // Removing itself first keeps the hook to a single run, however many scenes load
            // later.
            Engine::SceneManager::SceneLoaded().RemoveListener(&key, "PlayerApp.SceneLoadHook");
            PlayerApp::SceneLoadHook();
        });
    return true;
}();
} // namespace
