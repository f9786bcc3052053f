/*
 * Resolves the names that tie a loaded controller together and works out how long its clips last.
 * States refer to clips by name and transitions refer to states by name, so loading checks each of
 * these links and logs the broken ones, leaving the data as it is. Both lookups scan in order and
 * return the first match, so a later duplicate name is not found.
 */
#include "Engine/Render/AnimatorController.h"
#include "Engine/Core/Log.h"
#include "Engine/Reflection/TypeRegistry.h"
#include <algorithm>

namespace Engine {

KELO_REGISTER_TYPE(AnimatorController);

float AnimatorController::Clip::Length() const {
    if (length > 0) return length;
    float l = 0;
    // The last frame is held for one frame interval: four untimed frames at 8 fps start at 0 to
    // 0.375 and give 0.5.
    for (size_t i = 0; i < frames.size(); ++i) l = std::max(l, FrameTime(i) + (fps > 0 ? 1 / fps : 0));
    for (auto& c : curves)
        for (auto& k : c.keys) l = std::max(l, k.time);
    for (auto& e : events) l = std::max(l, e.time);
    return l;
}

void AnimatorController::OnLoaded() {
    // Authoring slips are reported once, when the graph loads.
    for (auto& s : states)
        if (!s.clip.empty() && !FindClip(s.clip))
            Log::Warning("AnimatorController '" + AssetPath() + "': state '" + s.name + "' uses unknown clip '" +
                         s.clip + "'");
    for (auto& t : transitions) {
        if (t.from != "Any" && StateIndex(t.from) < 0)
            Log::Warning("AnimatorController '" + AssetPath() + "': transition from unknown state '" + t.from + "'");
        if (StateIndex(t.to) < 0)
            Log::Warning("AnimatorController '" + AssetPath() + "': transition to unknown state '" + t.to + "'");
    }
}

int AnimatorController::StateIndex(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

const AnimatorController::Clip* AnimatorController::FindClip(const std::string& name) const {
    for (auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

} // namespace Engine
