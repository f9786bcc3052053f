/*
 * Turns a map's actions on and off as a group and evaluates them in order while the map is
 * enabled.
 */
#include "Engine/Input/InputActionMap.h"

namespace Engine {

void InputActionMap::Enable() {
    if (enabled_) return;
    // Set before Evaluate, which does nothing while the flag is false.
    enabled_ = true;
    Evaluate();
}

void InputActionMap::Disable() {
    if (!enabled_) return;
    enabled_ = false;
    for (auto& a : actions_) a->OnDisabled();
}

InputAction* InputActionMap::FindAction(const std::string& name) const {
    for (auto& a : actions_)
        if (a->Name() == name || a->Id() == name) return a.get();
    return nullptr;
}

void InputActionMap::Evaluate() {
    if (!enabled_) return;
    for (auto& a : actions_) {
        a->Evaluate();
        if (!enabled_) return; // a listener disabled the map
    }
}

} // namespace Engine
