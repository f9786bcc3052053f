/*
 * Registers the listener type and serialises its gain, which VirtualCamera applies to shake.
 */
#include "Engine/CameraRig/ImpulseListener.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Reflection/TypeRegistry.h"

namespace Engine {

KELO_REGISTER_TYPE(ImpulseListener);

void ImpulseListener::Reflect(Archive& ar) { ar("gain", gain); }

} // namespace Engine
