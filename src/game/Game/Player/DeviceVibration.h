#pragma once
#include <cstdint>

/// Vibrates the device through the toolkit's vibrator (a gamepad rumble on desktop) and remembers the
/// request (the last one, when, and how many were made), which is what tests read.
class DeviceVibration {
public:
    static void Vibrate(long milliseconds);
    static long LastMilliseconds() { return last_; }
    static float LastTime() { return lastTime_; }
    static int Count() { return count_; }
    static void Reset() {
        last_ = 0;
        lastTime_ = -1;
        count_ = 0;
    }

private:
    static inline long last_ = 0;
    static inline float lastTime_ = -1;
    static inline int count_ = 0;
};
