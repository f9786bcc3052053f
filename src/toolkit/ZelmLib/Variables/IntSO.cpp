/*
 * Registers the observable integer, so stored data can name it.
 */
#include "ZelmLib/Variables/IntSO.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(ZelmLib::Variables::IntSO, "IntSO");
