#pragma once
#include "Game/Leaf/LeafIncinerator.h"

/// Burns the leaves around a bursting bauble.
class DecoBombIncinerator : public LeafIncinerator {};
