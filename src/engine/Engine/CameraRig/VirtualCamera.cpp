/*
 * Computes a camera state in each update and writes it to the output camera. UpdateRig starts from
 * this object's own transform, passes the state through framing, confiner, extensions and shake,
 * then stores the raw part back for the next update. OnEnable and OnDisable keep the camera
 * registered with CameraRigSystem, which decides whether it is the one updated.
 */
#include "Engine/CameraRig/VirtualCamera.h"
#include "Engine/CameraRig/BoxConfiner.h"
#include "Engine/CameraRig/CameraExtension.h"
#include "Engine/CameraRig/CameraRigSystem.h"
#include "Engine/CameraRig/FollowFraming.h"
#include "Engine/CameraRig/ImpulseListener.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/World.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Screen.h"

namespace Engine {

KELO_REGISTER_TYPE(VirtualCamera).Op("SetLensOrthographicSize", &VirtualCamera::SetLensOrthographicSize);

void VirtualCamera::Reflect(Archive& ar) {
    ar("follow", follow_);
    ar("output", output_);
    ar("orthographicSize", orthographicSize_);
    ar("priority", priority_);
}

void VirtualCamera::OnEnable() {
    snapNext_ = true;
    gameObject().world().System<CameraRigSystem>().Add(this);
}

void VirtualCamera::OnDisable() {
    if (auto* s = gameObject().world().FindSystem<CameraRigSystem>()) s->Remove(this);
}

void VirtualCamera::SetFollow(Transform* target) {
    // A new target is reached at once instead of by damping; setting the same one again keeps the
    // damping going.
    if (target != follow_.Get()) snapNext_ = true;
    follow_.Reset(target);
}

Camera* VirtualCamera::OutputCamera() const { return output_ ? output_.Get() : Camera::Main(); }
void VirtualCamera::SetOutputCamera(Camera* c) { output_.Reset(c); }

float VirtualCamera::LensAspect() const {
    Camera* cam = OutputCamera();
    return cam ? cam->Aspect() : Screen::Aspect();
}

void VirtualCamera::UpdateRig(float dt, float) {
    CameraState s;
    s.rawPosition = transform().Position();
    s.orthographicSize = orthographicSize_;
    s.aspect = LensAspect();

    auto* framing = gameObject().GetComponent<FollowFraming>();
    if (framing && framing->Enabled() && follow_) {
        // The snap stays pending until framing really runs, so a camera enabled without a target
        // still jumps to the first one it gets.
        framing->Apply(s, follow_->Position(), dt, snapNext_);
        snapNext_ = false;
    }
    if (auto* confiner = gameObject().GetComponent<BoxConfiner>(); confiner && confiner->Enabled())
        confiner->Confine(s);
    auto extensions = gameObject().GetComponents<CameraExtension>();
    for (auto* e : extensions)
        if (e->Enabled()) e->PostPipelineStage(*this, CameraStage::Body, s, dt);

    // Shake goes into the correction after the confiner has run, so the box does not limit it.
    if (auto* listener = gameObject().GetComponent<ImpulseListener>(); listener && listener->Enabled())
        if (auto* rig = gameObject().world().FindSystem<CameraRigSystem>())
            s.correction = s.correction + rig->ImpulseOffset() * listener->gain;
    for (auto* e : extensions)
        if (e->Enabled()) e->PostPipelineStage(*this, CameraStage::Noise, s, dt);
    for (auto* e : extensions)
        if (e->Enabled()) e->PostPipelineStage(*this, CameraStage::Finalize, s, dt);

    // Saving only the raw position keeps shake from adding up from frame to frame. Changes that
    // extensions make to rawPosition do carry over.
    transform().SetPosition(s.rawPosition);
    state_ = s;
    if (Camera* cam = OutputCamera()) {
        cam->transform().SetPosition(s.FinalPosition());
        cam->SetOrthographicSize(s.orthographicSize);
    }
}

} // namespace Engine
