/*
 * Fixes the observable variable's value type to bool, adding nothing.
 */
#pragma once
#include "ZelmLib/Variables/ObservableVariableSO.h"
#include <cstdint>

namespace ZelmLib::Variables {

class BoolSO : public ObservableVariableSO<bool> {
public:
};

} // namespace ZelmLib::Variables
