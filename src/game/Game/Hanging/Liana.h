#pragma once
#include "Game/Hanging/HangingDecoBase.h"

/// A liana: swings in the stream like any hanging decoration.
class Liana : public HangingDecoBase {};
