#pragma once
#include "ZelmLib/Core/SerializableDictionary.h"

/// The progress record as stored: the level map, then the intermezzo map.
struct SaveData {
    ZelmLib::Core::StringIntSerializableDictionary levelStates;
    ZelmLib::Core::StringIntSerializableDictionary intermezzoStates;
    void Reflect(Engine::Archive& ar) {
        ar("levelStates", levelStates);
        ar("intermezzoStates", intermezzoStates);
    }
};
