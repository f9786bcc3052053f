#pragma once
#include <nlohmann/json_fwd.hpp>

namespace Engine {
/// JSON with members kept in insertion order (what our files and records need). Declared only:
/// include "Engine/Reflection/Json.h" where a source reads or builds JSON values.
using Json = nlohmann::ordered_json;
} // namespace Engine
