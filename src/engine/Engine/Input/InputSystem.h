#pragma once
#include "Engine/Core/Vec2.h"
#include "Engine/Input/InputRecorder.h"
#include "Engine/Input/ScriptedInput.h"

union SDL_Event;

namespace Engine {

/// Ties the input devices together: the frame latch, platform events, scripts and recording.
///
/// Platform events are queued by the window's event pump and applied when the frame starts
/// (BeginFrame, after the frame's key edges were cleared); scripted events are applied as they are
/// delivered. Both go through Apply, so a recording of live play replays to the same input.
/// Pointer positions are screen pixels from the bottom left; scripts and recordings use fractions
/// of the screen from the top left.
class InputSystem {
public:
    /// Starts an input frame: clears every device's edges, then applies queued platform events.
    /// The main loop clears the keyboard itself before its frame hooks run, so it passes false.
    static void BeginFrame(bool clearKeyboard = true);
    /// Clears every device (tests).
    static void Reset();
    /// A device changed: enabled actions re-read their controls.
    static void DeviceChanged();
    /// Rumbles every connected gamepad that can (strength 0..1); false when none could.
    static bool Rumble(float strength, int milliseconds);

    /// The screen pointer positions refer to (the window's drawable size; see Screen).
    static void SetScreenSize(Vec2 pixels);
    static Vec2 ScreenSize();
    /// Fractions from the top left → pixels from the bottom left.
    static Vec2 FromScreenFraction(float fx, float fy);

    /// Applies one event to its device; live events are recorded when recording.
    static void Apply(const ScriptedInputEvent& e, bool live);
    /// The window's event pump hands every platform event here; applied at the next BeginFrame.
    static void QueueEvent(const SDL_Event& e);
    /// Applies a platform event now (tests, and the latch).
    static void HandleEvent(const SDL_Event& e);

    static InputRecorder& Recorder();
    /// Input frames begun so far minus one (the frame the current events belong to).
    static long long Frame();
};

} // namespace Engine
