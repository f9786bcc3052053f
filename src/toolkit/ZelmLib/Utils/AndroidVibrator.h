#pragma once
#include <cstdint>
#include <vector>

namespace ZelmLib {

/// The device's vibrator: a request is logged and handed to the engine's platform module (on the
/// desktop a connected rumble-capable gamepad rumbles for the same time).
class AndroidVibrator {
public:
    /// One vibration of that many milliseconds.
    static void Vibrate(int64_t milliseconds);
    /// An on/off pattern in milliseconds (off first, as the phone's service reads it); repeat is the
    /// index to loop from, -1 for no repeat. Only the first pass is played on a gamepad.
    static void Vibrate(const std::vector<int64_t>& pattern, int repeat);
    /// How many requests were made in this run (tests and the debug console read it).
    static int Requests() { return requests_; }

private:
    static inline int requests_ = 0;
};

} // namespace ZelmLib
