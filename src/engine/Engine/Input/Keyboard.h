#pragma once
#include <string>
#include <unordered_map>

namespace Engine {

/// Keyboard state per frame, keys named as SDL names them ("Right", "Space", "A", "Escape", "`").
/// Names compare case-insensitively. Real key events and scripted ones both arrive through SetKey.
/// The platform back button arrives as "Escape".
class Keyboard {
public:
    static bool GetKey(const std::string& name);
    static bool GetKeyDown(const std::string& name);
    static bool GetKeyUp(const std::string& name);
    /// Any key went down this frame.
    static bool AnyKeyDown();
    /// Records a key change; it shows in GetKeyDown/Up until the next BeginFrame.
    static void SetKey(const std::string& name, bool down);
    /// Starts a new frame: this frame's down/up edges are cleared.
    static void BeginFrame();
    static void Reset();
    /// Text typed this frame (UTF-8), for text fields; cleared by BeginFrame.
    static const std::string& Text() { return TextBuffer(); }
    static void OnText(const std::string& utf8);
    /// Keys held now (normalised names), for tools and the recorder.
    static bool AnyKeyHeld();
    static std::string Normalise(const std::string& name);

private:
    struct KeyState {
        bool held = false, down = false, up = false;
    };
    static std::unordered_map<std::string, KeyState>& Keys();
    static bool& AnyDown();
    static std::string& TextBuffer();
};

} // namespace Engine
