#pragma once
#include "Engine/Core/Vec2.h"
#include <functional>
#include <string>

namespace Engine {

/// A device control named by a binding path ("<Keyboard>/upArrow", "<Gamepad>/leftStick/up",
/// "<Gamepad>/dpad", "<Mouse>/leftButton", "<Pointer>/position"), resolved once to a reader.
/// Buttons and half-axes read as x in 0..1; sticks, d-pads and positions read as a vector.
class InputControlPath {
public:
    using Reader = std::function<Vec2()>;
    /// False (with a reason) for a path no device here has.
    static bool Resolve(const std::string& path, Reader& reader, bool& isVector, std::string& error);
    /// The keyboard key a "<Keyboard>/name" control reads ("upArrow" → "Up").
    static std::string KeyName(const std::string& control);
};

} // namespace Engine
