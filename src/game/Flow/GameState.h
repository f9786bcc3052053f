#pragma once
#include "Flow/IntermezzoSO.h"
#include "Flow/LevelSO.h"
#include "ZelmLib/Core/SerializableDictionary.h"
#include <string>

class GameConfigSO;

/// All progress of the player: level and intermezzo states by id, for the whole run.
/// An absent id means the initial state; a lookup never adds one.
class GameState {
public:
    static ZelmLib::Core::StringIntSerializableDictionary& LevelStates();
    static ZelmLib::Core::StringIntSerializableDictionary& IntermezzoStates();

    static void SetLevelState(const LevelSO* levelDef, LevelSO::State state);
    static LevelSO::State GetLevelState(const LevelSO* levelDef);
    static bool HasLevelBecomeAccessible(const LevelSO* levelDef);
    static bool HasLevelBeenFinished(const LevelSO* levelDef);
    static bool HasLevelBeenCompleted(const LevelSO* levelDef);
    static LevelSO* GetFurthestReachedAccessibleLevel(const GameConfigSO* gameConfig);

    static void SetIntermezzoState(const IntermezzoSO* intermezzoDef, IntermezzoSO::State state);
    static IntermezzoSO::State GetIntermezzoState(const IntermezzoSO* intermezzoDef);
    static bool HasIntermezzoBeenViewed(const IntermezzoSO* intermezzoDef);

    static void Reset();
    static std::string ToJson(bool prettyPrint);
    /// Replaces both maps with the record's. A record that cannot be read (bad JSON, lists of
    /// different length, a repeated id, a state that is not a known integer) changes nothing, logs
    /// a warning and returns false.
    static bool OverwriteWithJsonData(const std::string& serializedSaveData);
};
