/*
 * Answers a hit with sound, a wobble and a launch of the lying leaves, and returns the impulse for
 * the caller to apply. ClaimBounce lets a caller find out first whether the body has already
 * bounced in this physics step.
 */
#include "Game/Mechanics/Drum.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"
#include "Game/Mechanics/DrumLeafEffector.h"
#include "ZelmLib/CommonSound/CommonSound.h"
#include <algorithm>

using namespace Engine;

void Drum::Reflect(Archive& ar) {
    ar("visual", visual);
    ar("hitClipSet", hitClipSet);
    ar("launchImpulse", launchImpulse);
    ar("launchHorizontalVariability", launchHorizontalVariability);
    ar("leafEffector", leafEffector);
}

Vec2 Drum::Hit() {
    ZelmLib::CommonSound::CommonSound::PlayFX(hitClipSet.Random(true));
    if (visual) {
        Tweens::Kill(visual.Get());
        // Undoes whatever stretch an interrupted punch left, so quick hits do not add up to a
        // distorted drum.
        visual->SetLocalScale({1, 1, 1});
        Tweens::PunchScale(*visual, {-0.1f, 0.1f, 0}, 0.25f, 10, 1);
    }
    if (leafEffector) leafEffector->LaunchLayingLeaves();
    return {Random::Range(-launchHorizontalVariability, launchHorizontalVariability), launchImpulse};
}

bool Drum::ClaimBounce(const Object* body) {
    float now = Time::FixedTime();
    // Drops claims from other steps, so the list stays short and a body can bounce again in the
    // next step. If one body asks three times in a step, the answers are true, false, false.
    std::erase_if(bounces_, [now](const Bounce& b) { return b.stepTime != now; });
    for (const Bounce& b : bounces_)
        if (b.body == body) return false;
    bounces_.push_back({body, now});
    return true;
}

KELO_REGISTER_TYPE(Drum);
