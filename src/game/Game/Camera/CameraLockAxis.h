#pragma once
#include "Engine/CameraRig/CameraExtension.h"
#include "Engine/Reflection/Archive.h"

/// Holds the camera at one x, for levels that only scroll up and down.
class CameraLockAxis : public Engine::CameraExtension {
public:
    void Reflect(Engine::Archive& ar) override { ar("xPosition", xPosition); }
    void PostPipelineStage(Engine::VirtualCamera& vcam, Engine::CameraStage stage, Engine::CameraState& state,
                           float dt) override;

    float xPosition = 10;
};
