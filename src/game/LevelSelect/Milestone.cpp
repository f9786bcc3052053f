/*
 * Hides a map decoration at creation and introduces it after a random delay of up to one second. A
 * milestone reserved for the finished game switches its object off instead, unless the last level
 * has been finished.
 */
#include "LevelSelect/Milestone.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Random.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE(Milestone).Op("Introduce", &Milestone::Introduce).Op("Hide", &Milestone::Hide);

void Milestone::Reflect(Engine::Archive& ar) {
    ar("gameConfig", gameConfig);
    ar("anim", anim);
    ar("hideAnimTrigger", hideAnimTrigger);
    ar("introduceAnimTrigger", introduceAnimTrigger);
    ar("label", label);
    ar("whenLastLevelFinishedOnly", whenLastLevelFinishedOnly);
}

void Milestone::OnCreate() {
    if (whenLastLevelFinishedOnly) {
        LevelSO* last = gameConfig ? gameConfig->LastLevel() : nullptr;
        // A missing config or last level counts as not finished, so the milestone stays away.
        if (!last || !last->HasBeenFinished()) {
            Deactivate();
            return;
        }
    }
    // Sets the hidden state at once, so that the milestone does not show during the random wait.
    Hide();
    // Out of step with the other milestones.
    Invoke([this] { Introduce(); }, Engine::Random::Range(0.f, 1.f));
}

void Milestone::Introduce() {
    if (anim) anim->SetTrigger(introduceAnimTrigger);
}

void Milestone::Hide() {
    if (anim) anim->SetTrigger(hideAnimTrigger);
}

void Milestone::Deactivate() { gameObject().SetActive(false); }
