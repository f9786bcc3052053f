#pragma once
#include "Intermezzos/Intermezzo.h"

namespace Intermezzos {

/// The story before the first level: leads straight into it.
class Intro : public Intermezzo {
public:
    void Leave() override;
};

} // namespace Intermezzos
