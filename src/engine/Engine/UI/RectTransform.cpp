/*
 * Computes an element's rectangle from its parent's, recursing upwards on every call with nothing
 * cached.
 */
#include "Engine/UI/RectTransform.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/UI/Canvas.h"

namespace Engine {

KELO_REGISTER_TYPE(RectTransform);

void RectTransform::Reflect(Archive& ar) {
    ar("anchorMin", anchorMin_);
    ar("anchorMax", anchorMax_);
    ar("pivot", pivot_);
    ar("sizeDelta", sizeDelta_);
    ar("anchoredPosition", anchoredPosition_);
}

Canvas* RectTransform::GetCanvas() const { return gameObject().GetComponentInParent<Canvas>(); }

UIRect RectTransform::CanvasRect() const {
    // A canvas ends the recursion, and its own anchors and size are not used.
    if (auto* c = gameObject().GetComponent<Canvas>()) return c->RootRect();
    UIRect parent;
    Transform* p = transform().Parent();
    RectTransform* prt = p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
    if (prt) {
        parent = prt->CanvasRect();
    } else if (Canvas* c = GetCanvas()) {
        parent = c->RootRect();
    }
    Vec2 ps = parent.Size();
    // In a parent 0 to 200 wide, with anchors and pivot at 0.5, size 100 and position 10, the
    // pivot lands at 110 and the element spans 60 to 160. Scale 2 makes it 10 to 210, the pivot
    // staying put.
    Vec2 aMin = parent.min + Vec2::Scale(anchorMin_, ps);
    Vec2 aMax = parent.min + Vec2::Scale(anchorMax_, ps);
    Vec2 size = (aMax - aMin) + sizeDelta_;
    Vec2 pivotPos = aMin + Vec2::Scale(aMax - aMin, pivot_) + anchoredPosition_;
    Vec3 s = transform().LocalScale();
    size = Vec2::Scale(size, {s.x, s.y});
    UIRect r;
    r.min = pivotPos - Vec2::Scale(size, pivot_);
    r.max = r.min + size;
    return r;
}

} // namespace Engine
