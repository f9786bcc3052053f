/*
 * Notes the request's length, time and running count before handing it to the toolkit's vibrator.
 */
#include "Game/Player/DeviceVibration.h"
#include "Engine/Core/Time.h"
#include "ZelmLib/Utils/AndroidVibrator.h"

void DeviceVibration::Vibrate(long milliseconds) {
    last_ = milliseconds;
    lastTime_ = Engine::Time::TimeSinceStart();
    ++count_;
    ZelmLib::AndroidVibrator::Vibrate(milliseconds);
}
