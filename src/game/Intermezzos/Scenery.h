#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/Animator.h"
#include "ZelmLib/Core/EventSO.h"
#include <string>

namespace Intermezzos {

/// The story's picture: plays its leaving animation when the scene is left.
class Scenery : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnProceed();

    Engine::AssetRef<ZelmLib::Core::EventSO> proceed;
    Engine::Handle<Engine::Animator> animator;
    std::string proceedAnimTrigger = "Proceed";
};

} // namespace Intermezzos
