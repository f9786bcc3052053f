/*
 * Keeps one shared record of the build list, the active scene and the requested loads, and swaps
 * scenes through LoadSceneNow. Plain and async requests are only noted; the hook installed by
 * Attach runs ApplyPending at the end of a frame, which picks one name and loads it. So without
 * Attach, requests stay queued, while a direct LoadSceneNow call takes effect at once. The loading
 * and loaded events bracket the swap.
 */
#include "Engine/Scenes/SceneManager.h"
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/SettingsFile.h"
#include "Engine/Core/World.h"
#include "Engine/Reflection/Json.h"
#include "Engine/Scenes/SceneLoader.h"
#include <algorithm>
#include <filesystem>

namespace Engine {

namespace {
// One instance serves the whole process. buildList holds these defaults until SetBuildList
// replaces it, and an empty pending means that no plain load is waiting.
struct State {
    std::vector<std::string> buildList{"Startup", "Home"};
    std::string active;
    std::string pending;
    std::vector<std::shared_ptr<AsyncOperation>> asyncOps;
    Event<const std::string&, LoadSceneMode> loaded;
    Event<const std::string&> loading;
};
State& S() {
    static State s;
    return s;
}

// Loads at most one scene per call. With async operations for A and B both allowed to activate, A
// loads at this frame's end and B at the next.
void ApplyPending() {
    auto& s = S();
    // An async load waits for its activation flag; a plain load request wins over it.
    if (s.pending.empty()) {
        for (auto& op : s.asyncOps) {
            if (op->allowSceneActivation && !op->IsDone()) {
                s.pending = op->SceneName();
                break;
            }
        }
    }
    if (s.pending.empty()) return;
    // The name moves to a local and pending is emptied before the load, so a LoadScene call made
    // by an event handler or by new scene code is kept for the next frame's end.
    std::string name = std::move(s.pending);
    s.pending.clear();
    SceneManager::LoadSceneNow(name);
    // One load completes each activated operation for that name, including when a plain request
    // caused it.
    for (auto& op : s.asyncOps)
        if (op->SceneName() == name && op->allowSceneActivation) op->MarkDone();
    // Callers that kept their shared_ptr can still ask IsDone after the operation leaves the
    // queue.
    std::erase_if(s.asyncOps, [](const std::shared_ptr<AsyncOperation>& op) { return op->IsDone(); });
}
} // namespace

bool SceneManager::LoadBuildList() {
    std::string file = AssetDatabase::Get().FindFile("settings/build.json");
    if (file.empty()) return false;
    SettingsFile f;
    if (!f.Open(file)) return false;
    if (!f.Has("scenes")) {
        f.Problem("scenes", "is missing: it lists the scene names of the build");
        return false;
    }
    // Read into a local first, so a failed read leaves the previous build list in place.
    std::vector<std::string> list;
    f.Strings("scenes", list);
    if (!f.Ok()) return false;
    SetBuildList(std::move(list));
    return true;
}

void SceneManager::SetBuildList(std::vector<std::string> scenes) { S().buildList = std::move(scenes); }
const std::vector<std::string>& SceneManager::BuildList() { return S().buildList; }

// Gives the first match when a name is listed twice, and -1 when it is absent. With the default
// list, "Home" gives 1.
int SceneManager::BuildIndexOf(const std::string& name) {
    auto& l = S().buildList;
    auto it = std::find(l.begin(), l.end(), name);
    return it == l.end() ? -1 : static_cast<int>(it - l.begin());
}

bool SceneManager::IsInBuild(const std::string& name) { return BuildIndexOf(name) >= 0; }

bool SceneManager::SceneExists(const std::string& name) {
    // Empty names and names containing ".." or "/" are refused before any file lookup.
    if (name.empty() || name.find("..") != std::string::npos || name.find('/') != std::string::npos) return false;
    return !AssetDatabase::Get().FindFile("scenes/" + name + ".json").empty();
}

std::vector<std::string> SceneManager::AvailableScenes() {
    std::vector<std::string> out;
    for (auto& n : S().buildList)
        if (SceneExists(n)) out.push_back(n);
    std::vector<std::string> others;
    std::error_code ec;
    auto dir = std::filesystem::path(AssetDatabase::Get().SourceRoot()) / "scenes";
    // With the error_code overload, a folder that can't be opened gives an empty range instead of
    // throwing.
    for (auto& e : std::filesystem::directory_iterator(dir, ec)) {
        if (e.path().extension() != ".json") continue;
        std::string n = e.path().stem().string();
        // Names already taken from the build list are skipped. A list of Startup, Home with files
        // Home, Zoo and Arena gives Home, Arena, Zoo.
        if (std::find(out.begin(), out.end(), n) == out.end()) others.push_back(n);
    }
    std::sort(others.begin(), others.end());
    out.insert(out.end(), others.begin(), others.end());
    return out;
}

void SceneManager::LoadScene(const std::string& name) {
    if (!SceneExists(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
        return;
    }
    // A later call in the same frame overwrites this one, so only the last requested scene loads.
    S().pending = name;
}

void SceneManager::LoadScene(int buildIndex) {
    auto& l = S().buildList;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(l.size())) {
        Log::Error("Cannot load scene: invalid build index " + std::to_string(buildIndex));
        return;
    }
    LoadScene(l[buildIndex]);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>(name);
    if (!SceneExists(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
        // Returned already done and never queued, so a caller waiting on it doesn't wait for a
        // load that can't happen.
        op->MarkDone();
        return op;
    }
    S().asyncOps.push_back(op);
    return op;
}

// Reading and validation come before the first change, which is what keeps the current scene
// intact on those failures.
bool SceneManager::LoadSceneNow(const std::string& name) {
    World& world = World::Current();
    auto doc = AssetDatabase::Get().ReadJson("scenes/" + name + ".json");
    if (!doc) return false;
    std::string reason;
    if (!SceneLoader::Validate(*doc, reason)) {
        Log::Error("scenes/" + name + ".json: " + reason);
        return false;
    }
    S().loading.Invoke(name);
    world.UnloadSceneObjects();
    // The new scene id and active name are set before Build, so code that runs while objects are
    // created already sees them.
    world.SetCurrentSceneId(world.CurrentSceneId() + 1);
    S().active = name;
    std::vector<GameObject*> roots;
    SceneLoader::Build(*doc, "scenes/" + name + ".json", world, nullptr, roots);
    S().loaded.Invoke(name, LoadSceneMode::Single);
    return true;
}

const std::string& SceneManager::ActiveSceneName() { return S().active; }
int SceneManager::ActiveSceneIndex() { return BuildIndexOf(S().active); }

Event<const std::string&, LoadSceneMode>& SceneManager::SceneLoaded() { return S().loaded; }
Event<const std::string&>& SceneManager::SceneLoading() { return S().loading; }

// The hook captures nothing: a load acts on World::Current() at that moment, not on the world
// passed here.
void SceneManager::Attach(World& world) {
    world.SetEndOfFrameHook([] { ApplyPending(); });
}

// The build list is kept, but both events are cleared along with the load state.
void SceneManager::Reset() {
    auto& s = S();
    s.active.clear();
    s.pending.clear();
    s.asyncOps.clear();
    s.loaded.Clear();
    s.loading.Clear();
}

} // namespace Engine
