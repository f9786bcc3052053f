#pragma once
#include "Engine/Core/Vec2.h"
#include <string>
#include <vector>

namespace Engine {

/// Gamepads through the platform's game-controller layer, so buttons are named by position
/// whatever the make: "a" bottom, "b" right, "x" left, "y" top face button, then "back", "guide",
/// "start", "leftstick", "rightstick", "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft",
/// "dpright". Axes: "leftx", "lefty", "rightx", "righty" (-1..1, y positive DOWN as the platform
/// reports it) and "lefttrigger", "righttrigger" (0..1).
///
/// Pads come and go at any time. Reads go to the current pad: the one used or connected last.
class Gamepad {
public:
    static bool Connected();
    static int Count();
    static std::string CurrentName();

    static float Axis(const std::string& axis);
    /// Sticks with y up, with a radial dead zone.
    static Vec2 LeftStick();
    static Vec2 RightStick();
    /// D-pad as a vector, y up.
    static Vec2 Dpad();
    static bool GetButton(const std::string& button);
    static bool GetButtonDown(const std::string& button);
    static bool GetButtonUp(const std::string& button);

    // Events from the platform or a script; pad ids are the platform's instance ids.
    static void OnConnected(int pad, const std::string& name);
    static void OnDisconnected(int pad);
    static void OnAxis(int pad, const std::string& axis, float value);
    static void OnButton(int pad, const std::string& button, bool down);

    static void BeginFrame();
    static void Reset();

    static constexpr float kStickDeadZone = 0.125f;
};

} // namespace Engine
