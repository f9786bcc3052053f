#pragma once
// Data assets: the input is a data asset file, loaded by path as content refers to one, then written
// back through its fields (what the toolkit and the tests do with a loaded asset).
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Assets/DataAsset.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Reflection/Json.h"
#include "FuzzSupport.h"

namespace KeloFuzz {

inline int DataAssetInput(const uint8_t* data, size_t size) {
    Quiet();
    static ScratchFolder overlay("data");
    overlay.Write("data/Fuzz/Fuzz.json", Text(data, size));
    auto& db = Engine::AssetDatabase::Get();
    db.SetRoots(KELO_SOURCE_ASSETS_DIR, overlay.Path().string());
    db.Clear();
    std::string error;
    if (auto* asset = db.Load<Engine::DataAsset>("data/Fuzz/Fuzz", error)) {
        Engine::Json out = Engine::Json::object();
        Engine::Archive ar(Engine::Archive::Mode::Write, &out);
        asset->Reflect(ar);
    }
    db.Clear();
    return 0;
}

} // namespace KeloFuzz
