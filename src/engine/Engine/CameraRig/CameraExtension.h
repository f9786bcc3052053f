#pragma once
#include "Engine/CameraRig/CameraState.h"
#include "Engine/Core/Component.h"

namespace Engine {

class VirtualCamera;

/// A component beside a virtual camera that adjusts its state after each stage of its update
/// (the last call, Finalize, comes after framing, confiner and shake).
class CameraExtension : public Component {
public:
    virtual void PostPipelineStage(VirtualCamera& vcam, CameraStage stage, CameraState& state, float dt) = 0;
};

} // namespace Engine
