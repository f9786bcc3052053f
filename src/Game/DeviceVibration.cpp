/*
 * Records the latest vibration request's length and time, and counts requests.
 */
#include "Game/DeviceVibration.h"
#include "Engine/Core/Time.h"

void DeviceVibration::Vibrate(long milliseconds) {
    last_ = milliseconds;
    lastTime_ = Engine::Time::TimeSinceStart();
    ++count_;
}
