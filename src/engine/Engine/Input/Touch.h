#pragma once
#include "Engine/Core/Vec2.h"
#include <vector>

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen this frame. Positions are screen pixels from the bottom left.
struct TouchPoint {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    /// It touched down this frame (also when it already ended again in the same frame).
    bool pressedThisFrame = false;
};

/// The touch screen: every finger in platform order (order of touching down), including the ones
/// that lift this frame; those leave the list at the next frame.
class Touch {
public:
    static int Count();
    static const TouchPoint& Get(int index);
    static const std::vector<TouchPoint>& All();
    static const TouchPoint* Find(int fingerId);

    // Events from the platform or a script.
    static void OnDown(int fingerId, Vec2 position);
    static void OnMove(int fingerId, Vec2 position);
    static void OnUp(int fingerId, Vec2 position, bool canceled = false);

    /// Starts a new frame: lifted fingers leave, the others become stationary.
    static void BeginFrame();
    static void Reset();
};

} // namespace Engine
