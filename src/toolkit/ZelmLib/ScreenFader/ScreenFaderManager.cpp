/*
 * Records the fader that registered last; ScreenFader calls this from OnCreate, so a newer fader
 * replaces the older one.
 */
#include "ZelmLib/ScreenFader/ScreenFaderManager.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "ZelmLib/ScreenFader/ScreenFader.h"

KELO_REGISTER_TYPE_AS(ZelmLib::ScreenFader::ScreenFaderManager, "ScreenFaderManager");

namespace ZelmLib::ScreenFader {

void ScreenFaderManager::RegisterController(ScreenFader* controller) { screenFader_.Reset(controller); }

} // namespace ZelmLib::ScreenFader
