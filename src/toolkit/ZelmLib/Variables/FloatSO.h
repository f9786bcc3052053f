/*
 * Fixes the value type to float, selecting the NaN-aware comparison.
 */
#pragma once
#include "ZelmLib/Variables/ObservableVariableSO.h"
#include <cstdint>

namespace ZelmLib::Variables {

class FloatSO : public ObservableVariableSO<float> {
public:
};

} // namespace ZelmLib::Variables
