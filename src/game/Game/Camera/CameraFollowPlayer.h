#pragma once
#include "Engine/CameraRig/VirtualCamera.h"
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include <string>

/// Points the level camera rig's virtual camera at the character. The rig is a template placed in
/// every level, and a template cannot name an object of the scene it is placed in, so the target is
/// found by its tag when the level starts.
class CameraFollowPlayer : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    /// Before the first camera update, so the first frame already shows the character.
    void OnFirstFrame() override;

    Engine::Handle<Engine::VirtualCamera> vCam;
    std::string targetTag = "Player";
};
