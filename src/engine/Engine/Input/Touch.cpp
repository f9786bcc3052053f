/*
 * Tracks fingers in g_touches, in the order they touched down. OnDown adds an entry, OnMove and
 * OnUp change it, and BeginFrame removes the lifted ones. A lifted finger therefore stays readable
 * for the rest of its frame.
 */
#include "Engine/Input/Touch.h"
#include "Engine/Input/InputSystem.h"
#include <algorithm>

namespace Engine {

namespace {
std::vector<TouchPoint> g_touches;

// Finds the finger with this id that is still down. Lifted entries are passed over, so a finger
// that lifts and touches again within one frame gets a second entry.
TouchPoint* Live(int id) {
    for (auto& t : g_touches)
        if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
}
} // namespace

int Touch::Count() { return static_cast<int>(g_touches.size()); }
const TouchPoint& Touch::Get(int index) { return g_touches.at(index); }
const std::vector<TouchPoint>& Touch::All() { return g_touches; }
const TouchPoint* Touch::Find(int id) {
    for (auto& t : g_touches)
        if (t.fingerId == id) return &t;
    return nullptr;
}

void Touch::OnDown(int id, Vec2 position) {
    if (Live(id)) { // a missed lift: treat as a move
        OnMove(id, position);
        return;
    }
    TouchPoint t;
    t.fingerId = id;
    t.position = position;
    t.phase = TouchPhase::Began;
    t.pressedThisFrame = true;
    g_touches.push_back(t);
    InputSystem::DeviceChanged();
}

void Touch::OnMove(int id, Vec2 position) {
    TouchPoint* t = Live(id);
    if (!t) return;
    // Deltas add up over the frame: moves from x 10 to 14 and then 20 give 10.
    t->deltaPosition += position - t->position;
    t->position = position;
    // A finger that touches down and moves in one frame stays Began, so the touch-down is not
    // hidden.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    InputSystem::DeviceChanged();
}

void Touch::OnUp(int id, Vec2 position, bool canceled) {
    TouchPoint* t = Live(id);
    if (!t) return;
    t->deltaPosition += position - t->position;
    t->position = position;
    t->phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    InputSystem::DeviceChanged();
}

void Touch::BeginFrame() {
    // Lifted fingers must go before the loop, which would otherwise turn them into Stationary
    // ones.
    std::erase_if(g_touches,
                  [](const TouchPoint& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : g_touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
        t.pressedThisFrame = false;
    }
}

void Touch::Reset() { g_touches.clear(); }

} // namespace Engine
