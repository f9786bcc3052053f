#pragma once
#include "ZelmLib/Variables/ObservableVariableSO.h"
#include <cstdint>

namespace ZelmLib::Variables {

class IntSO : public ObservableVariableSO<int32_t> {
public:
    std::string TypeName() const override { return "IntSO"; }
};

} // namespace ZelmLib::Variables
