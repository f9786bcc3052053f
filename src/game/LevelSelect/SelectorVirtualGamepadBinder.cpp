#include "LevelSelect/SelectorVirtualGamepadBinder.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "LevelSelect/SelectorController.h"

KELO_REGISTER_TYPE(SelectorVirtualGamepadBinder);

void SelectorVirtualGamepadBinder::Reflect(Engine::Archive& ar) {
    ar("virtualGamepad", virtualGamepad);
    ar("selectorController", selectorController);
}

void SelectorVirtualGamepadBinder::OnFrame() {
    if (!virtualGamepad || !selectorController) return;
    // No touch reads as the pad at rest; like the action, only a change of value is told.
    Engine::Vec2 now = virtualGamepad->GetCurrentControlVector().value_or(Engine::Vec2{});
    if (now.x == last_.x && now.y == last_.y) return;
    last_ = now;
    selectorController->OnMovementValue(now);
}
