#pragma once
#include "Engine/Core/Vec2.h"

namespace Engine {

class GameObject;

/// What a pointer hook (down, up, click, enter, exit) is told about the pointer.
struct PointerEventData {
    int pointerId = 0; // finger id, or Pointer::kMouseId
    bool isTouch = false;
    Vec2 position;                      // screen pixels from the bottom left
    Vec2 pressPosition;                 // where it went down
    Vec2 worldPosition;                 // on the 2D world plane, for world targets
    bool overUI = false;                // the element hit is UI (not a world collider)
    GameObject* pointerEnter = nullptr; // what it is over now
    GameObject* pointerPress = nullptr; // what it went down on
};

} // namespace Engine
