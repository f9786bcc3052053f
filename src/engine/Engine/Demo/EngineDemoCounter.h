#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"

namespace Engine {

/// Counts how often its operation is called from a callback list.
class EngineDemoCounter : public Behaviour {
public:
    void Reflect(Archive& ar) override { ar("count", count); }
    void Count();
    void Add(int amount);
    int count = 0;
};

} // namespace Engine
