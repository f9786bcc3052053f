/*
 * Fixes the set item template to Transform, giving a plain class that can be registered.
 */
#pragma once
#include "ZelmLib/SORuntimeSets/RuntimeSetItem.h"
#include "ZelmLib/SORuntimeSets/TransformRuntimeSetSO.h"

namespace ZelmLib::SORuntimeSets {

class TransformRuntimeSetItem : public RuntimeSetItem<Engine::Transform, TransformRuntimeSetSO> {
public:
};

} // namespace ZelmLib::SORuntimeSets
