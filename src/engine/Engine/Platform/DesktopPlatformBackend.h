#pragma once
#include "Engine/Platform/PlatformBackend.h"
#include <functional>

namespace Engine {

/// The desktop (Linux, Windows, macOS) over SDL: standalone; leaving the app minimises the window;
/// vibration rumbles the connected gamepads that can; the back button is Escape (or a keyboard's
/// own Back key); secrets are kept in memory for the run, as no keyring library is in the build.
class DesktopPlatformBackend final : public PlatformBackend {
public:
    /// How a rumble reaches the gamepads: strength 0..1 and length; true when one rumbled.
    using RumbleFn = std::function<bool(float strength, int milliseconds)>;
    /// Rumbles through the engine's input devices unless told otherwise (tests record instead).
    explicit DesktopPlatformBackend(RumbleFn rumble = {});

    /// The strength a vibration asks of a gamepad.
    static constexpr float RumbleStrength = 0.6f;

    PlatformFlags Flags() const override { return {false, false, true}; }
    void SendToBackground() override;
    bool Vibrate(int64_t milliseconds) override;
    /// A gamepad cannot follow the pattern's pauses: one rumble as long as its vibrating parts.
    bool Vibrate(const std::vector<int64_t>& pattern, int repeat) override;
    bool BackButtonDown() const override;
    std::unique_ptr<SecureStorageBackend> CreateSecureStorage() override;

private:
    RumbleFn rumble_;
};

} // namespace Engine
