#pragma once
#include <nlohmann/json.hpp>

namespace Engine {
/// JSON with members kept in insertion order (what our files and records need).
using Json = nlohmann::ordered_json;
} // namespace Engine
