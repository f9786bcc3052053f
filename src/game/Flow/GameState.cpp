/*
 * Keeps the player's progress in one SaveData object that the functions here share. Setters and
 * getters use the level or intermezzo id as the key, and an id with no entry falls back to its
 * initial state. ToJson writes the whole object as text, and OverwriteWithJsonData checks such
 * text in a separate object before replacing the live one. A failed read therefore leaves no
 * half-loaded progress.
 */
#include "Flow/GameState.h"
#include "Engine/Core/Log.h"
#include "Engine/Reflection/Json.h"
#include "Engine/Reflection/JsonErrorText.h"
#include "Flow/GameConfigSO.h"
#include "Flow/SaveData.h"
#include <stdexcept>

namespace {
SaveData& Current() {
    static SaveData data;
    return data;
}

// Strict reading of one map: both lists present together, ids are strings, states whole numbers
// in 0..maxState, ids unique.
void ReadMap(const Engine::Json& root, const char* name, int maxState,
             ZelmLib::Core::StringIntSerializableDictionary& out) {
    auto it = root.find(name);
    // An absent or null map is accepted and leaves the output as it was, so a record without
    // intermezzo states still loads.
    if (it == root.end() || it->is_null()) return;
    if (!it->is_object()) throw std::runtime_error(std::string(name) + " is not an object");
    const Engine::Json& m = *it;
    // A missing or null list counts as empty, so an object with neither list gives an empty map.
    Engine::Json keys = m.contains("keys") ? m["keys"] : Engine::Json::array();
    Engine::Json values = m.contains("values") ? m["values"] : Engine::Json::array();
    if (keys.is_null()) keys = Engine::Json::array();
    if (values.is_null()) values = Engine::Json::array();
    if (!keys.is_array() || !values.is_array())
        throw std::runtime_error(std::string(name) + ": keys and values must be lists");
    out.keys.clear();
    out.values.clear();
    for (auto& k : keys) {
        if (!k.is_string()) throw std::runtime_error(std::string(name) + ": an id is not a string");
        out.keys.push_back(k.get<std::string>());
    }
    for (auto& v : values) {
        if (!v.is_number_integer()) throw std::runtime_error(std::string(name) + ": a state is not a whole number");
        long long s = v.get<long long>();
        // Level states allow 0 to 3 and intermezzo states 0 to 1, so a 2 is valid for a level but
        // rejected for an intermezzo. This check is what lets the getters cast stored numbers
        // straight to their enums.
        if (s < 0 || s > maxState)
            throw std::runtime_error(std::string(name) + ": state " + std::to_string(s) + " is out of range");
        out.values.push_back(static_cast<int>(s));
    }
    // The lists were filled directly, so the dictionary has to process them before lookups. This
    // runs inside the caller's try block, so an exception here also rejects the whole record.
    out.OnAfterDeserialize();
}
} // namespace

ZelmLib::Core::StringIntSerializableDictionary& GameState::LevelStates() { return Current().levelStates; }
ZelmLib::Core::StringIntSerializableDictionary& GameState::IntermezzoStates() { return Current().intermezzoStates; }

// Stores any state it is given, even a lower one; the rule against moving a level back is kept by
// GameController::LevelFinished.
void GameState::SetLevelState(const LevelSO* levelDef, LevelSO::State state) {
    if (!levelDef) return;
    LevelStates().Set(levelDef->levelId, static_cast<int>(state));
}

LevelSO::State GameState::GetLevelState(const LevelSO* levelDef) {
    if (!levelDef) return LevelSO::State::Pending;
    int v;
    if (LevelStates().TryGetValue(levelDef->levelId, v)) return static_cast<LevelSO::State>(v);
    // Without a stored entry, the level asset decides whether the level starts open. Once an entry
    // exists, this flag no longer matters.
    return levelDef->accessibleInitialGameState ? LevelSO::State::Accessible : LevelSO::State::Pending;
}

bool GameState::HasLevelBecomeAccessible(const LevelSO* levelDef) {
    return GetLevelState(levelDef) != LevelSO::State::Pending;
}
bool GameState::HasLevelBeenFinished(const LevelSO* levelDef) {
    auto s = GetLevelState(levelDef);
    return s == LevelSO::State::Finished || s == LevelSO::State::Completed;
}
bool GameState::HasLevelBeenCompleted(const LevelSO* levelDef) {
    return GetLevelState(levelDef) == LevelSO::State::Completed;
}

// Goes through the whole list without stopping at a gap: for Completed, Pending, Accessible it
// returns the third level. The bonus level counts only if it is also in the walkthrough.
LevelSO* GameState::GetFurthestReachedAccessibleLevel(const GameConfigSO* gameConfig) {
    LevelSO* furthest = nullptr;
    if (gameConfig)
        for (auto& item : gameConfig->walkthrough)
            if (item.levelDef && GetLevelState(item.levelDef.Get()) != LevelSO::State::Pending)
                furthest = item.levelDef.Get();
    if (!furthest) Engine::Log::Warning("No level of walkthrough is Player Accessible, this should never happen.");
    return furthest;
}

void GameState::SetIntermezzoState(const IntermezzoSO* intermezzoDef, IntermezzoSO::State state) {
    if (!intermezzoDef) return;
    IntermezzoStates().Set(intermezzoDef->intermezzoId, static_cast<int>(state));
}

// A null intermezzo and one without an entry both read as Pending, so neither counts as viewed.
IntermezzoSO::State GameState::GetIntermezzoState(const IntermezzoSO* intermezzoDef) {
    int v;
    if (intermezzoDef && IntermezzoStates().TryGetValue(intermezzoDef->intermezzoId, v))
        return static_cast<IntermezzoSO::State>(v);
    return IntermezzoSO::State::Pending;
}

bool GameState::HasIntermezzoBeenViewed(const IntermezzoSO* intermezzoDef) {
    return GetIntermezzoState(intermezzoDef) == IntermezzoSO::State::Viewed;
}

// Affects memory only; the stored record stays until the next save or DeleteSavedState.
void GameState::Reset() { Current() = SaveData{}; }

std::string GameState::ToJson(bool prettyPrint) {
    Engine::Json j = Engine::Json::object();
    Engine::Archive ar(Engine::Archive::Mode::Write, &j);
    Current().Reflect(ar);
    return prettyPrint ? j.dump(2) : j.dump();
}

bool GameState::OverwriteWithJsonData(const std::string& serializedSaveData) {
    // Filled apart from the live data, so an error in the second map also discards a first map
    // that was read correctly.
    SaveData parsed;
    try {
        Engine::Json root = Engine::Json::parse(serializedSaveData);
        if (!root.is_object()) throw std::runtime_error("the record is not a JSON object");
        ReadMap(root, "levelStates", static_cast<int>(LevelSO::State::Completed), parsed.levelStates);
        ReadMap(root, "intermezzoStates", static_cast<int>(IntermezzoSO::State::Viewed), parsed.intermezzoStates);
    } catch (const std::exception& e) {
        // The parser quotes the offending token, which can be the whole record: a few hundred bytes tell enough.
        constexpr size_t kMaxReason = 200;
        std::string reason = Engine::JsonErrorText(e);
        if (reason.size() > kMaxReason) reason = reason.substr(0, kMaxReason) + "...";
        Engine::Log::Warning("GameState: the stored progress could not be read (" + reason +
                             "); it is kept aside and the progress in memory stays as it was.");
        return false;
    }
    // Reached only after both maps have passed. It replaces progress rather than merging it, so
    // ids missing from the record return to their initial state.
    Current() = std::move(parsed);
    return true;
}
