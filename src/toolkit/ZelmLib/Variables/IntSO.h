/*
 * Fixes the value type to int32_t, compared by plain equality.
 */
#pragma once
#include "ZelmLib/Variables/ObservableVariableSO.h"
#include <cstdint>

namespace ZelmLib::Variables {

class IntSO : public ObservableVariableSO<int32_t> {
public:
};

} // namespace ZelmLib::Variables
