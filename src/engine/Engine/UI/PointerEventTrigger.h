#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/CallbackList.h"
#include "Engine/UI/PointerEventData.h"

namespace Engine {

/// Runs callback lists on the pointer events of its object (a UI element, or a world collider).
/// The data of the last event is kept for listeners that want it.
class PointerEventTrigger : public Behaviour {
public:
    void Reflect(Archive& ar) override;
    CallbackList onPointerDown, onPointerUp, onPointerClick, onPointerEnter, onPointerExit;
    const PointerEventData& LastEvent() const { return last_; }

    void OnPointerDown(const PointerEventData& e) override { Fire(onPointerDown, e); }
    void OnPointerUp(const PointerEventData& e) override { Fire(onPointerUp, e); }
    void OnPointerClick(const PointerEventData& e) override { Fire(onPointerClick, e); }
    void OnPointerEnter(const PointerEventData& e) override { Fire(onPointerEnter, e); }
    void OnPointerExit(const PointerEventData& e) override { Fire(onPointerExit, e); }

private:
    void Fire(CallbackList& list, const PointerEventData& e) {
        last_ = e;
        list.Invoke();
    }
    PointerEventData last_;
};

} // namespace Engine
