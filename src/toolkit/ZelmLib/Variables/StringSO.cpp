/*
 * Registers the nullable observable string, so stored data can name it.
 */
#include "ZelmLib/Variables/StringSO.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(ZelmLib::Variables::StringSO, "StringSO");
