#pragma once
#include "Engine/Core/Vec2.h"
#include <vector>

namespace Engine {

/// One pointer this frame: the mouse (id kMouseId) or a finger (its finger id).
struct PointerState {
    int id = 0;
    Vec2 position; // screen pixels from the bottom left
    bool held = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    bool isTouch = false;
};

/// The pointers the UI and world picking follow: every finger and the mouse, each reported as
/// itself (no device is made to look like another).
class Pointer {
public:
    static constexpr int kMouseId = -1;
    static std::vector<PointerState> All();
    /// The first finger, else the mouse; false when there is neither.
    static bool Primary(PointerState& out);
};

} // namespace Engine
