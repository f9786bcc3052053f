// Registration of the small camera-access types whose code lives in their headers.
#include "Engine/Reflection/TypeRegistry.h"
#include "Game/ImpulseSourceController.h"
#include "Game/ImpulseSourceManager.h"
#include "Game/VCamController.h"
#include "Game/VCamManager.h"

KELO_REGISTER_TYPE(ImpulseSourceManager);
KELO_REGISTER_TYPE(ImpulseSourceController);
KELO_REGISTER_TYPE(VCamManager);
KELO_REGISTER_TYPE(VCamController);

void ImpulseSourceManager::SetController(ImpulseSourceController* c) { controller_.Reset(c); }
void VCamManager::SetController(VCamController* c) { controller_.Reset(c); }
