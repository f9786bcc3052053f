#pragma once
#include "Engine/Core/Component.h"

namespace Engine {

/// Put beside a virtual camera so that impulses shake it; gain scales what it feels.
class ImpulseListener final : public Component {
public:
    void Reflect(Archive& ar) override;
    float gain = 1;
};

} // namespace Engine
