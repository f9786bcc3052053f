/*
 * Registers Image and archives its own fields after those of Graphic.
 */
#include "Engine/UI/Image.h"
#include "Engine/Reflection/TypeRegistry.h"

namespace Engine {

KELO_REGISTER_TYPE(Image).Op("SetEnabled", &Image::SetEnabled);

void Image::Reflect(Archive& ar) {
    Graphic::Reflect(ar);
    ar("sprite", sprite_);
    int type = static_cast<int>(type_);
    ar("imageType", type);
    // Any stored number but 1 becomes Simple.
    type_ = type == 1 ? Type::Sliced : Type::Simple;
    ar("preserveAspect", preserveAspect_);
}

} // namespace Engine
