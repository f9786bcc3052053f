#pragma once
#include "Game/Hanging/HangingDecoBase.h"

/// A bell: swings in the stream like any hanging decoration.
class HangingBell : public HangingDecoBase {};
