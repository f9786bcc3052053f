#pragma once
#include "Engine/Core/Transform.h"
#include "ZelmLib/SORuntimeSets/RuntimeSetSO.h"

namespace ZelmLib::SORuntimeSets {

class TransformRuntimeSetSO : public RuntimeSetSO<Engine::Transform> {
public:
    std::string TypeName() const override { return "TransformRuntimeSetSO"; }
};

} // namespace ZelmLib::SORuntimeSets
