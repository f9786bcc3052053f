/*
 * Registers the observable float, so stored data can name it.
 */
#include "ZelmLib/Variables/FloatSO.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(ZelmLib::Variables::FloatSO, "FloatSO");
