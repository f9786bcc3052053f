#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class SecureStorageBackend;

/// What kind of device the game runs on.
struct PlatformFlags {
    bool mobile = false, webGL = false, standalone = true;
};

/// What one platform provides. Each platform has one backend file; the build compiles its target's
/// file, which also defines CreateForThisBuild. The rest of the engine and the game reach a
/// backend only through Engine::Platform.
class PlatformBackend {
public:
    virtual ~PlatformBackend() = default;
    /// The build's own backend (the desktop one in this build).
    static std::unique_ptr<PlatformBackend> CreateForThisBuild();

    virtual PlatformFlags Flags() const = 0;
    /// Leaves the app without quitting it (the desktop minimises its window).
    virtual void SendToBackground() = 0;
    /// One vibration; false when nothing could vibrate. Non-positive lengths do nothing.
    virtual bool Vibrate(int64_t milliseconds) = 0;
    /// An on/off pattern in milliseconds, off first; repeat is the index to loop from, -1 for none.
    virtual bool Vibrate(const std::vector<int64_t>& pattern, int repeat) = 0;
    /// Whether the back button went down in the current input frame.
    virtual bool BackButtonDown() const = 0;
    /// The platform's own place for secrets, made when secure storage is first used.
    virtual std::unique_ptr<SecureStorageBackend> CreateSecureStorage() = 0;
};

} // namespace Engine
