/*
 * Keeps a renderer's sorting layer name and cached index in step, and enters it in the world's
 * RenderSystem while it is enabled.
 */
#include "Engine/Render/Renderer.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/ProjectSettings.h"
#include "Engine/Core/World.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/RenderSystem.h"

namespace Engine {

void Renderer::SetSortingLayerName(const std::string& name) {
    sortingLayerName_ = name;
    sortingLayerIndex_ = ProjectSettings::Get().SortingLayerIndex(name);
}

void Renderer::ReflectRenderer(Archive& ar) {
    ar("sortingLayer", sortingLayerName_);
    ar("order", sortingOrder_);
    // Only the name is archived, so the index is looked up again after a read.
    if (ar.Reading()) SetSortingLayerName(sortingLayerName_);
}

void Renderer::OnEnable() {
    if (registered_) return;
    gameObject().world().System<RenderSystem>().AddRenderer(this);
    registered_ = true;
}

void Renderer::OnDisable() {
    if (!registered_) return;
    // With no RenderSystem found there is no list to leave, and only the flag is cleared.
    if (auto* rs = gameObject().world().FindSystem<RenderSystem>()) rs->RemoveRenderer(this);
    registered_ = false;
}

void Renderer::OnDestroy() { OnDisable(); }

} // namespace Engine
