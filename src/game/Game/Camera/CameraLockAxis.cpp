/*
 * Overwrites the camera's raw x in the Finalize stage only, leaving y and the other stages as they
 * are.
 */
#include "Game/Camera/CameraLockAxis.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE(CameraLockAxis);

void CameraLockAxis::PostPipelineStage(Engine::VirtualCamera&, Engine::CameraStage stage, Engine::CameraState& state,
                                       float) {
    if (stage == Engine::CameraStage::Finalize) state.rawPosition.x = xPosition;
}
