#pragma once
#include "Engine/Core/Vec2.h"

namespace Engine {

/// Mouse state per frame. Positions are screen pixels from the bottom left (y up).
/// Buttons: 0 left (primary), 1 right, 2 middle. Touches are never reported as a mouse.
class Mouse {
public:
    static Vec2 Position();
    static bool GetButton(int button);
    static bool GetButtonDown(int button);
    static bool GetButtonUp(int button);
    /// Wheel movement this frame (positive away from the player).
    static float Scroll();
    /// A mouse has been moved or clicked in this run (so it takes part as a pointer).
    static bool Present();

    // Events from the platform or a script.
    static void OnMove(Vec2 position);
    static void OnButton(int button, bool down);
    static void OnWheel(float delta);

    /// Starts a new frame: clears this frame's button edges and wheel movement.
    static void BeginFrame();
    static void Reset();
};

} // namespace Engine
