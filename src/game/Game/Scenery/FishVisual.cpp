/*
 * Sets a fish sprite's flip from its body's horizontal velocity on every physics step.
 */
#include "Game/Scenery/FishVisual.h"
#include "Engine/Reflection/TypeRegistry.h"

using namespace Engine;

void FishVisual::Reflect(Archive& ar) {
    ar("sr", sr);
    ar("rb", rb);
}

void FishVisual::OnPhysicsStep() {
    // Zero speed unflips the sprite, even after swimming right.
    if (sr && rb) sr->SetFlipX(rb->Velocity().x > 0);
}

KELO_REGISTER_TYPE(FishVisual);
