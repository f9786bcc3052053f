/*
 * Forwards colour and visibility to the sprite renderer on the strip's own object; without a
 * renderer both calls do nothing, and hiding leaves the object itself active.
 */
#include "Orbelin/SafeFrame/Strip.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Render/SpriteRenderer.h"

KELO_REGISTER_TYPE_AS(Orbelin::SafeFrame::Strip, "Strip");

namespace Orbelin::SafeFrame {

void Strip::SetColor(Engine::Color c) {
    if (auto* r = gameObject().GetComponent<Engine::SpriteRenderer>()) r->SetColor(c);
}

void Strip::SetVisible(bool visible) {
    if (auto* r = gameObject().GetComponent<Engine::SpriteRenderer>()) r->SetEnabled(visible);
}

} // namespace Orbelin::SafeFrame
