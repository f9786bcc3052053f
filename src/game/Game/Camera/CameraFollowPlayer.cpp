#include "Game/Camera/CameraFollowPlayer.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Reflection/TypeRegistry.h"
#include <vector>

KELO_REGISTER_TYPE(CameraFollowPlayer);

void CameraFollowPlayer::Reflect(Engine::Archive& ar) {
    ar("vCam", vCam);
    ar("targetTag", targetTag);
}

void CameraFollowPlayer::OnFirstFrame() {
    if (!vCam) vCam.Reset(gameObject().GetComponent<Engine::VirtualCamera>());
    // An authored target wins.
    if (!vCam || vCam->Follow()) return;
    // The first tagged object from the top of the hierarchy: the character's root, not one of its
    // tagged colliders further down.
    std::vector<Engine::Transform*> open;
    for (auto* go : gameObject().world().RootObjects()) open.push_back(&go->transform());
    for (size_t i = 0; i < open.size(); ++i) {
        Engine::Transform* t = open[i];
        if (!t->gameObject().ActiveInHierarchy()) continue;
        if (t->gameObject().CompareTag(targetTag)) {
            vCam->SetFollow(t);
            return;
        }
        for (int c = 0; c < t->ChildCount(); ++c) open.push_back(t->GetChild(c));
    }
    Engine::Log::Warning("CameraFollowPlayer: no object tagged '" + targetTag + "' to follow.");
}
