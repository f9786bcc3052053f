#pragma once
#include "Intermezzos/Intermezzo.h"

namespace Intermezzos {

/// The story after the last level: back to the map, which then offers the contest form.
class Outro : public Intermezzo {
public:
    void Leave() override;
};

} // namespace Intermezzos
