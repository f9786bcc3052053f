#pragma once
#include "Engine/CameraRig/CameraState.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"

namespace Engine {

class Camera;

/// Drives the render camera after the late stage of each frame: follow framing (a FollowFraming beside it),
/// then the confiner (a BoxConfiner beside it), then shake (an ImpulseListener beside it), then each
/// CameraExtension's final stage; the result goes to the output camera (the main camera by default).
/// Its own transform holds the raw position between updates.
class VirtualCamera final : public Component {
public:
    void Reflect(Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;

    Transform* Follow() const { return follow_.Get(); }
    /// Sets or (with null) clears the follow target; the camera then stays where it is.
    void SetFollow(Transform* target);
    float LensOrthographicSize() const { return orthographicSize_; }
    void SetLensOrthographicSize(float s) { orthographicSize_ = s; }
    /// The output camera's aspect (width / height; 0 while the view has no height).
    float LensAspect() const;
    int Priority() const { return priority_; }
    void SetPriority(int p) { priority_ = p; }
    Camera* OutputCamera() const;
    void SetOutputCamera(Camera* c);
    /// The last state written to the output camera.
    const CameraState& State() const { return state_; }

    /// One rig update (the rig system calls it after the late stage).
    void UpdateRig(float dt, float impulseTime);

private:
    Handle<Transform> follow_;
    Handle<Camera> output_;
    float orthographicSize_ = 5;
    int priority_ = 10;
    CameraState state_;
    bool snapNext_ = true;
};

} // namespace Engine
