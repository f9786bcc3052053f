#pragma once
#include "Engine/Reflection/JsonFwd.h"
#include <nlohmann/json.hpp>
