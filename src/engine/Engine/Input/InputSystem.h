#pragma once
#include "Engine/Core/Vec2.h"
#include "Engine/Input/InputRecorder.h"
#include "Engine/Input/ScriptedInput.h"

union SDL_Event;

namespace Engine {

struct AppConfig;

/// Ties the input devices together: the frame latch, platform events, scripts and recording.
///
/// This is the one place a platform input event is translated: the window's event pump queues it
/// (QueueEvent), and BeginFrame, after clearing the last frame's edges, turns it into a device event
/// and applies it. Scripted events are applied as they are delivered. Both go through Apply, so a
/// recording of live play replays to the same input. Pointer positions are screen pixels from the
/// bottom left (the screen's size is the window's, see Screen); scripts and recordings use fractions
/// of the screen from the top left.
class InputSystem {
public:
    /// Starts the devices for a run: recording when asked, and the platform's gamepad layer when
    /// there is a window.
    static void Open(const AppConfig& config);
    /// Stops the recording (writing it) and closes the gamepads.
    static void Close();
    /// Starts an input frame: clears every device's edges, then applies queued platform events.
    static void BeginFrame();
    /// Clears every device (tests).
    static void Reset();
    /// A device changed: enabled actions re-read their controls.
    static void DeviceChanged();
    /// Rumbles every connected gamepad that can (strength 0..1); false when none could.
    static bool Rumble(float strength, int milliseconds);

    /// The screen pointer positions refer to (the window's drawable size; see Screen).
    static Vec2 ScreenSize();
    /// Fractions from the top left → pixels from the bottom left.
    static Vec2 FromScreenFraction(float fx, float fy);

    /// Applies one event to its device; live events are recorded when recording.
    static void Apply(const ScriptedInputEvent& e, bool live);
    /// The window's event pump hands every platform event here. Input events are kept for the next
    /// BeginFrame and true is returned; others are left to the caller.
    static bool QueueEvent(const SDL_Event& e);
    /// Applies a platform event now (tests, and the latch).
    static void HandleEvent(const SDL_Event& e);

    static InputRecorder& Recorder();
    /// Input frames begun so far minus one (the frame the current events belong to).
    static long long Frame();
};

} // namespace Engine
