/*
 * Fixes the runtime set template to Transform, adding no behaviour.
 */
#pragma once
#include "Engine/Core/Transform.h"
#include "ZelmLib/SORuntimeSets/RuntimeSetSO.h"

namespace ZelmLib::SORuntimeSets {

class TransformRuntimeSetSO : public RuntimeSetSO<Engine::Transform> {
public:
};

} // namespace ZelmLib::SORuntimeSets
