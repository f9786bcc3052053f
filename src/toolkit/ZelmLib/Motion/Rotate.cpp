/*
 * Turns the object by a fixed rate per frame, scaled by smoothed frame time, about world or local
 * axes.
 */
#include "ZelmLib/Motion/Rotate.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeRegistry.h"

namespace ZelmLib::Motion {
using namespace Engine;

void Rotate::Reflect(Archive& ar) {
    ar("space", space);
    ar("rotationVector", rotationVector);
}

void Rotate::OnFrame() { transform().Rotate(rotationVector * Time::SmoothDeltaTime(), space == Space::World); }

KELO_REGISTER_TYPE_AS(Rotate, "Rotate");
} // namespace ZelmLib::Motion
