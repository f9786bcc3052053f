/*
 * Mirrors a sprite horizontally at a fixed interval, in an endless sequence started on the first
 * frame.
 */
#include "ZelmLib/Motion/SpriteFlip.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Render/SpriteRenderer.h"

namespace ZelmLib::Motion {
using namespace Engine;

void SpriteFlip::Reflect(Archive& ar) { ar("frequency", frequency); }

void SpriteFlip::OnFirstFrame() { StartSequence(Flip()); }

Sequence SpriteFlip::Flip() {
    for (;;) {
        // The renderer is looked up on each pass, so its absence just skips that flip.
        if (auto* sr = gameObject().GetComponent<SpriteRenderer>()) sr->SetFlipX(!sr->FlipX());
        co_await WaitSeconds{frequency};
    }
}

KELO_REGISTER_TYPE_AS(SpriteFlip, "SpriteFlip");
} // namespace ZelmLib::Motion
