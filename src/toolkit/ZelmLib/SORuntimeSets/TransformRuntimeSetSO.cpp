/*
 * Registers the Transform set asset under the name "TransformRuntimeSetSO".
 */
#include "ZelmLib/SORuntimeSets/TransformRuntimeSetSO.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(ZelmLib::SORuntimeSets::TransformRuntimeSetSO, "TransformRuntimeSetSO");
