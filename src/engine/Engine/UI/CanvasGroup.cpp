/*
 * Combines the canvas groups on an object and its ancestors into one effective value: alphas
 * multiply, and flags hold only if every group agrees. With no groups the results are 1 and true.
 */
#include "Engine/UI/CanvasGroup.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Reflection/TypeRegistry.h"

namespace Engine {

KELO_REGISTER_TYPE(CanvasGroup)
    .Op("SetAlpha", &CanvasGroup::SetAlpha)
    .Op("SetInteractable", &CanvasGroup::SetInteractable)
    .Op("SetBlocksPointer", &CanvasGroup::SetBlocksPointer);

void CanvasGroup::Reflect(Archive& ar) {
    ar("alpha", alpha_);
    ar("interactable", interactable_);
    ar("blocksPointer", blocksPointer_);
}

namespace {
// Starts at the object itself, so its own groups count. A disabled group is skipped, but the walk
// continues to the root.
template <class F> void ForGroups(const GameObject& go, F&& f) {
    for (const Transform* t = &go.transform(); t; t = t->Parent())
        for (auto* g : t->gameObject().GetComponents<CanvasGroup>())
            if (g->IsActiveAndEnabled()) f(*g);
}
} // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& go) {
    float a = 1;
    // A group at 0.5 inside another at 0.5 gives 0.25.
    ForGroups(go, [&](CanvasGroup& g) { a *= g.Alpha(); });
    return a;
}
bool CanvasGroup::EffectiveInteractable(const GameObject& go) {
    bool v = true;
    ForGroups(go, [&](CanvasGroup& g) { v = v && g.Interactable(); });
    return v;
}
bool CanvasGroup::EffectiveBlocksPointer(const GameObject& go) {
    bool v = true;
    ForGroups(go, [&](CanvasGroup& g) { v = v && g.BlocksPointer(); });
    return v;
}

} // namespace Engine
