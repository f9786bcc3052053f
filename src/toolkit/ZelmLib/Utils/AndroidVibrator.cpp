#include "ZelmLib/Utils/AndroidVibrator.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"
#include "Engine/Input/InputSystem.h"
#include <algorithm>
#include <climits>

namespace ZelmLib {

namespace {
constexpr float kRumbleStrength = 0.6f;
int Clamp(int64_t ms) { return static_cast<int>(std::clamp<int64_t>(ms, 0, INT_MAX)); }
} // namespace

void AndroidVibrator::Vibrate(int64_t milliseconds) {
    ++requests_;
    Engine::Log::Info(Engine::Format("Vibrate({0} ms)", milliseconds));
    if (milliseconds > 0) Engine::InputSystem::Rumble(kRumbleStrength, Clamp(milliseconds));
}

void AndroidVibrator::Vibrate(const std::vector<int64_t>& pattern, int repeat) {
    ++requests_;
    std::string text;
    int64_t on = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        text += (i ? ", " : "") + std::to_string(pattern[i]);
        if (i % 2 == 1) on += std::max<int64_t>(pattern[i], 0);
    }
    Engine::Log::Info(Engine::Format("Vibrate([{0}], repeat {1})", text, repeat));
    // A gamepad cannot follow the pattern's pauses: one rumble as long as its vibrating parts.
    if (on > 0) Engine::InputSystem::Rumble(kRumbleStrength, Clamp(on));
}

} // namespace ZelmLib
