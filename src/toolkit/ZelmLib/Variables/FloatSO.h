#pragma once
#include "ZelmLib/Variables/ObservableVariableSO.h"
#include <cstdint>

namespace ZelmLib::Variables {

class FloatSO : public ObservableVariableSO<float> {
public:
    std::string TypeName() const override { return "FloatSO"; }
};

} // namespace ZelmLib::Variables
