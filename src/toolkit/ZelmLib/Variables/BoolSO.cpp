/*
 * Registers the observable bool, so stored data can name it.
 */
#include "ZelmLib/Variables/BoolSO.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(ZelmLib::Variables::BoolSO, "BoolSO");
