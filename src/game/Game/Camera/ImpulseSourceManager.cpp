/*
 * Keeps a single controller handle, so a later registration replaces the earlier one.
 */
#include "Game/Camera/ImpulseSourceManager.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Game/Camera/ImpulseSourceController.h"

KELO_REGISTER_TYPE(ImpulseSourceManager);

void ImpulseSourceManager::SetController(ImpulseSourceController* controller) { controller_.Reset(controller); }
