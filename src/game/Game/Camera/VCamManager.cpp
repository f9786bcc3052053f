/*
 * Keeps a single controller handle; a later registration replaces the earlier one.
 */
#include "Game/Camera/VCamManager.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Game/Camera/VCamController.h"

KELO_REGISTER_TYPE(VCamManager);

void VCamManager::SetController(VCamController* controller) { controller_.Reset(controller); }
