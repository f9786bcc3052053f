/*
 * Disables the renderer on its own object at creation, on the first frame or when Hide is invoked
 * as an op; the object itself is not deactivated.
 */
#include "ZelmLib/Motion/HideRenderer.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Render/Renderer.h"

namespace ZelmLib::Motion {
using namespace Engine;

void HideRenderer::Reflect(Archive& ar) { ar("hideOnMethod", hideOnMethod); }

void HideRenderer::OnCreate() {
    if (hideOnMethod == Method::OnCreation) Hide();
}
void HideRenderer::OnFirstFrame() {
    if (hideOnMethod == Method::OnFirstFrame) Hide();
}
// Acts on the one renderer GetComponent returns; without one, nothing happens.
void HideRenderer::Hide() {
    if (auto* r = gameObject().GetComponent<Renderer>()) r->SetEnabled(false);
}

KELO_REGISTER_TYPE_AS(HideRenderer, "HideRenderer").Op("Hide", &HideRenderer::Hide);
} // namespace ZelmLib::Motion
