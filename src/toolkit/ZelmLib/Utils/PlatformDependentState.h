#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"

namespace ZelmLib {

/// Switches its object on or off by the platform the game was built for.
class PlatformDependentState : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnEnable() override;
    /// The flag that applies to this build.
    bool ActiveOnThisPlatform() const;

    bool standalone = true;
    bool webGL = true;
    bool iOS = true;
    bool android = true;
};

} // namespace ZelmLib
