/*
 * Builds a fresh list from Touch and Mouse on each call, fingers first in Touch's order, then the
 * mouse once it is present. Primary takes the front entry, so that order is what prefers a finger.
 */
#include "Engine/Input/Pointer.h"
#include "Engine/Input/Mouse.h"
#include "Engine/Input/Touch.h"

namespace Engine {

std::vector<PointerState> Pointer::All() {
    std::vector<PointerState> out;
    for (auto& t : Touch::All()) {
        PointerState p;
        p.id = t.fingerId;
        p.position = t.position;
        p.isTouch = true;
        // A lifted finger stays in Touch's list until the next frame, so its release is seen here.
        // A tap within one frame reports pressed and released, but not held.
        bool lifted = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        p.held = !lifted;
        p.pressedThisFrame = t.pressedThisFrame;
        p.releasedThisFrame = lifted;
        out.push_back(p);
    }
    if (Mouse::Present()) {
        PointerState p;
        p.id = kMouseId;
        p.position = Mouse::Position();
        p.held = Mouse::GetButton(0);
        p.pressedThisFrame = Mouse::GetButtonDown(0);
        p.releasedThisFrame = Mouse::GetButtonUp(0);
        out.push_back(p);
    }
    return out;
}

bool Pointer::Primary(PointerState& out) {
    auto all = All();
    if (all.empty()) return false;
    out = all.front();
    return true;
}

} // namespace Engine
