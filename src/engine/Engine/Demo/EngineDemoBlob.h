#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Reflection/Archive.h"

namespace Engine {

/// A spawned template part: rises with a tween and removes itself after its lifetime.
class EngineDemoBlob : public Behaviour {
public:
    void Reflect(Archive& ar) override {
        ar("rise", rise);
        ar("lifetime", lifetime);
        ar("self", self);
    }
    void OnEnable() override;
    float rise = 1;
    float lifetime = 1;
    /// Points at its own object; a copy must point at the copy.
    Handle<GameObject> self;
};

} // namespace Engine
