/*
 * Counts and logs each vibration request before passing it to the platform module, for single
 * pulses and patterns alike.
 */
#include "ZelmLib/Utils/AndroidVibrator.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"
#include "Engine/Platform/Platform.h"

namespace ZelmLib {

void AndroidVibrator::Vibrate(int64_t milliseconds) {
    ++requests_;
    Engine::Log::Info(Engine::Format("Vibrate({0} ms)", milliseconds));
    Engine::Platform::Vibrate(milliseconds);
}

void AndroidVibrator::Vibrate(const std::vector<int64_t>& pattern, int repeat) {
    ++requests_;
    std::string text;
    // The separator is skipped at index 0, so {0, 100, 50} is logged as "0, 100, 50".
    for (size_t i = 0; i < pattern.size(); ++i) text += (i ? ", " : "") + std::to_string(pattern[i]);
    Engine::Log::Info(Engine::Format("Vibrate([{0}], repeat {1})", text, repeat));
    Engine::Platform::Vibrate(pattern, repeat);
}

} // namespace ZelmLib
