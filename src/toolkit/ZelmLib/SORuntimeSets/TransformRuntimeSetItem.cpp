/*
 * Registers the Transform set item under the name "TransformRuntimeSetItem".
 */
#include "ZelmLib/SORuntimeSets/TransformRuntimeSetItem.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(ZelmLib::SORuntimeSets::TransformRuntimeSetItem, "TransformRuntimeSetItem");
