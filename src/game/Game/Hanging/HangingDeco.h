#pragma once
#include "Game/Hanging/HangingDecoBase.h"

/// A garland or ornament: the plain swinging decoration.
class HangingDeco : public HangingDecoBase {};
