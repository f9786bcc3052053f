/*
 * Cycles a sprite's colour through a list of steps, holding each for a fixed time. It can start at
 * creation or through the registered operation.
 */
#include "ZelmLib/Motion/SpriteColor.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Render/SpriteRenderer.h"

namespace ZelmLib::Motion {
using namespace Engine;

void SpriteColor::Reflect(Archive& ar) {
    ar("stepDuration", stepDuration);
    ar("steps", steps);
    ar("playOnAwake", playOnAwake);
}

void SpriteColor::OnCreate() {
    // A pure white first step stands for the colour the renderer was authored with.
    auto* sr = gameObject().GetComponent<SpriteRenderer>();
    // This has to precede the start of the cycle, which overwrites the renderer's colour.
    if (sr && !steps.empty() && steps[0] == Color::White()) steps[0] = sr->Color();
    if (playOnAwake) TriggerAnimation();
}

void SpriteColor::TriggerAnimation() { StartSequence(Cycle()); }

Sequence SpriteColor::Cycle() {
    // An empty list ends the sequence, which also keeps the modulo below from dividing by zero.
    while (!steps.empty()) {
        // The list is public and may have shrunk during the wait.
        if (step >= steps.size()) step = 0;
        if (auto* sr = gameObject().GetComponent<SpriteRenderer>()) sr->SetColor(steps[step]);
        step = (step + 1) % steps.size();
        co_await WaitSeconds{stepDuration};
    }
}

KELO_REGISTER_TYPE_AS(SpriteColor, "SpriteColor").Op("TriggerAnimation", &SpriteColor::TriggerAnimation);
} // namespace ZelmLib::Motion
