#pragma once
// The camera-access types live with the rest of the level's camera code.
#include "Game/Camera/VCamManager.h"
