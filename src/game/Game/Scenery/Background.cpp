/*
 * Gives the backdrop a random sprite from its list on creation; SetBackground can replace it
 * later, and does nothing without a renderer.
 */
#include "Game/Scenery/Background.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "ZelmLib/Utils/CollectionExtensions.h"

using namespace Engine;

void Background::Reflect(Archive& ar) {
    ar("visual", visual);
    ar("visuals", visuals);
}

void Background::OnCreate() { SetBackground(ZelmLib::CollectionExtensions::Random(&visuals).Get()); }

void Background::SetBackground(Sprite* sprite) {
    if (visual) visual->SetSprite(sprite);
}

KELO_REGISTER_TYPE(Background);
