#include "Engine/Platform/DesktopPlatformBackend.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Input/Keyboard.h"
#include "Engine/Platform/MemorySecureStorage.h"
#include "Engine/Window/Window.h"
#include <algorithm>
#include <climits>

namespace Engine {

namespace {
int ClampedMs(int64_t ms) { return static_cast<int>(std::clamp<int64_t>(ms, 0, INT_MAX)); }
} // namespace

// This build is the desktop one; a phone or browser build compiles its own backend file instead.
std::unique_ptr<PlatformBackend> PlatformBackend::CreateForThisBuild() {
    return std::make_unique<DesktopPlatformBackend>();
}

DesktopPlatformBackend::DesktopPlatformBackend(RumbleFn rumble) : rumble_(std::move(rumble)) {
    if (!rumble_) rumble_ = [](float strength, int ms) { return InputSystem::Rumble(strength, ms); };
}

void DesktopPlatformBackend::SendToBackground() { Window::Minimise(); }

bool DesktopPlatformBackend::Vibrate(int64_t milliseconds) {
    if (milliseconds <= 0) return false;
    return rumble_(RumbleStrength, ClampedMs(milliseconds));
}

bool DesktopPlatformBackend::Vibrate(const std::vector<int64_t>& pattern, int repeat) {
    int64_t on = 0;
    for (size_t i = 1; i < pattern.size(); i += 2)
        on = std::min<int64_t>(on + std::clamp<int64_t>(pattern[i], 0, INT_MAX), INT_MAX);
    return Vibrate(on);
}

bool DesktopPlatformBackend::BackButtonDown() const {
    // Input translates a keyboard's own Back key to Escape: the back button has that one name.
    return Keyboard::GetKeyDown("Escape");
}

std::unique_ptr<SecureStorageBackend> DesktopPlatformBackend::CreateSecureStorage() {
    return std::make_unique<MemorySecureStorage>();
}

} // namespace Engine
