/*
 * Registers the bauble's incinerator type, which adds nothing to LeafIncinerator.
 */
#include "Game/DecoBomb/DecoBombIncinerator.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE(DecoBombIncinerator);
