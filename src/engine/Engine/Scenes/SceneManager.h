#pragma once
#include "Engine/Core/Event.h"
#include "Engine/Scenes/AsyncOperation.h"
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class World;

enum class LoadSceneMode { Single = 0, Additive = 1 };

/// The build list and scene changes. A load replaces the current scene at the end of the frame:
/// the old scene's objects are disabled, then destroyed (persistent objects stay), the new
/// scene's objects run create and enable, then the scene-loaded notification fires; first-frame
/// calls follow on the next frame.
class SceneManager {
public:
    /// Reads assets/settings/build.json ({"scenes": ["Startup", "Home", ...]}).
    static bool LoadBuildList();
    static void SetBuildList(std::vector<std::string> scenes);
    static const std::vector<std::string>& BuildList();
    static int BuildIndexOf(const std::string& name);
    static bool IsInBuild(const std::string& name);
    /// True when a scene file exists (in the build list or not: test and demo scenes).
    static bool SceneExists(const std::string& name);
    /// Every scene that can be started: the build list, then other scene files by name.
    static std::vector<std::string> AvailableScenes();

    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    /// Loads at once (start-up and tests). False when the scene is missing or malformed; the
    /// current scene then stays.
    static bool LoadSceneNow(const std::string& name);

    static const std::string& ActiveSceneName();
    static int ActiveSceneIndex();

    /// (scene name, mode), after the new scene's objects are created and enabled.
    static Event<const std::string&, LoadSceneMode>& SceneLoaded();
    /// (scene name), once the scene file has been read and checked, before the old scene's objects
    /// go and the new scene's are created: what the new scene reads on creation can be made ready here.
    static Event<const std::string&>& SceneLoading();

    /// Connects to the current world's end-of-frame hook.
    static void Attach(World& world);
    /// Forgets the active scene and pending loads (tests).
    static void Reset();
};

} // namespace Engine
