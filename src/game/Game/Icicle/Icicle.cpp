/*
 * Freezes leaves that enter the icicle's trigger and asks for a tinkle.
 */
#include "Game/Icicle/Icicle.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Game/Icicle/IcicleAudio.h"
#include "Game/Leaf/Leaf.h"

using namespace Engine;

void Icicle::Reflect(Archive& ar) {
    ar("icicleAudio", icicleAudio);
    ar("leafFreezeDuration", leafFreezeDuration);
}

void Icicle::OnTriggerBegin(Collider2D& other) {
    if (!other.CompareTag("Leaf")) return;
    // The tag alone is not enough: a tagged collider whose own object has no Leaf is ignored,
    // without a sound.
    Leaf* leaf = other.gameObject().GetComponent<Leaf>();
    if (!leaf) return;
    leaf->Freeze(leafFreezeDuration);
    if (icicleAudio) icicleAudio->PlayAttempt();
}

KELO_REGISTER_TYPE(Icicle);
