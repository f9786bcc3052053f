#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/UI/Button.h"

namespace Intermezzos {

class Intermezzo;

/// The story scene's leave button, inside a wrapper that shrinks to hide it.
class IntermezzoGUI : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void HideLeaveButton();
    bool LeaveButtonWrapperDownscaled() const;

    Engine::Handle<Intermezzo> intermezzo;
    Engine::Handle<Engine::Button> leaveButton;
    Engine::Handle<Engine::Transform> leaveButtonWrapper;
};

} // namespace Intermezzos
