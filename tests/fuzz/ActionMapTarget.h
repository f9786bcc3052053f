#pragma once
// Action-map definitions (input/*.json): the input is a definition; an accepted one is enabled, read
// by name, and disabled again.
#include "Engine/Input/InputActionAsset.h"
#include "FuzzSupport.h"

namespace KeloFuzz {

inline int ActionMapInput(const uint8_t* data, size_t size) {
    Quiet();
    std::string error;
    auto asset = Engine::InputActionAsset::FromJson(Text(data, size), error);
    if (!asset) return 0;
    asset->Enable();
    Engine::InputActionAsset::EvaluateAll();
    for (auto* action : asset->AllActions()) Check(asset->Contains(action), "a definition contains its actions");
    asset->Disable();
    return 0;
}

} // namespace KeloFuzz
