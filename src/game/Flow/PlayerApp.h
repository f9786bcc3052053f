#pragma once
#include "Engine/Platform/Platform.h"
#include "Engine/Scenes/AsyncOperation.h"
#include "Engine/Scenes/SceneManager.h"
#include <memory>
#include <string>

class LevelSO;
class IntermezzoSO;

/// Platform flags, leaving the app, the fixed scenes with scene navigation, and the tag names.
class PlayerApp {
public:
    // Build-target flags, kept by the platform module.
    static bool MobilePlatform() { return Engine::Platform::Mobile(); }
    static bool WebGLPlatform() { return Engine::Platform::WebGL(); }
    static bool StandalonePlatform() { return Engine::Platform::Standalone(); }
    static void SetPlatformFlagsForTests(bool mobile, bool webGL, bool standalone) {
        Engine::Platform::SetFlagsForTests(mobile, webGL, standalone);
    }

    /// Sends the application to the background (on the desktop: minimises the window).
    static void Exit();
    /// Once, after the first scene has loaded: records every later scene load, and this one now.
    static void SceneLoadHook();

    class Scenes {
    public:
        class Scene {
        public:
            /// Warns when no scene of that name is in the build; the object is made either way.
            explicit Scene(std::string name);
            std::string Name;
            operator const std::string&() const { return Name; }
            void Load() const;
            std::shared_ptr<Engine::AsyncOperation> LoadAsync(bool allowSceneActivation) const;
            bool WasPrevious() const;
        };

        static const Scene& Startup() { return Fixed().startup; }
        static const Scene& Home() { return Fixed().home; }
        static const Scene& LevelSelect() { return Fixed().levelSelect; }
        static const Scene& Intro() { return Fixed().intro; }
        static const Scene& Outro() { return Fixed().outro; }

        /// The scene loaded before the current one ("" until a second scene has loaded).
        static const std::string& PreviouslyLoaded() { return previouslyLoaded_; }
        static void SetPreviouslyLoaded(std::string name) { previouslyLoaded_ = std::move(name); }
        /// The current scene as recorded ("" until the first load is recorded).
        static const std::string& Loaded() { return loaded_; }

        static void LoadLevelScene(const LevelSO* levelDef);
        static void LoadIntermezzoScene(const IntermezzoSO* intermezzoDef);
        static void RestartCurrentScene();
        static void LoadNextScene();
        static void OnSceneLoaded(const std::string& scene, Engine::LoadSceneMode mode);

        /// Forgets the recorded loads (tests).
        static void ResetForTests();

    private:
        struct FixedScenes {
            Scene startup{"Startup"}, home{"Home"}, levelSelect{"LevelSelect"}, intro{"Intro"}, outro{"Outro"};
        };
        /// Made on first use, after the build list has been read.
        static FixedScenes& Fixed() {
            static FixedScenes s;
            return s;
        }
        static inline std::string previouslyLoaded_;
        static inline std::string loaded_;
    };

    /// Tags that scene objects carry and contact handlers compare against.
    struct Tags {
        static constexpr const char* Player = "Player";
        static constexpr const char* GameController = "GameController";
        static constexpr const char* Leaf = "Leaf";
        static constexpr const char* PlayerBlowerAirstream = "PlayerBlowerAirstream";
        static constexpr const char* VirtualGamepadButton = "VirtualGamepadButton";
        static constexpr const char* DecoBombBall = "DecoBombBall";
    };
};
