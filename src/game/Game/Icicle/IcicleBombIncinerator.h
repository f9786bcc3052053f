#pragma once
#include "Game/Leaf/LeafIncinerator.h"

/// Burns the leaves around a shattering icicle bomb.
class IcicleBombIncinerator : public LeafIncinerator {};
