#include "Game/Pit/PitCatcher.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Game/Leaf/Leaf.h"
#include "Game/Pit/Pit.h"

using namespace Engine;

void PitCatcher::Reflect(Archive& ar) {
    ar("catchForce", catchForce);
    ar("leafLifetime", leafLifetime);
    ar("parentPit", parentPit);
    ar("anchor", anchor);
}

void PitCatcher::OnTriggerBegin(Collider2D& other) {
    if (!other.CompareTag("Leaf")) return;
    Leaf* leaf = other.gameObject().GetComponent<Leaf>();
    if (!leaf) return;
    // A leaf is counted once: a second collider of the same leaf, or a leaf that comes back in
    // while it is being pulled down, must not count again. Burning and frozen leaves are taken; a
    // burn's respawn or a pending thaw may set a caught leaf's state back to Default, so the
    // catcher also remembers what it took.
    Leaf::State s = leaf->CurrentState();
    if (s == Leaf::State::CoughtByPitCatcher || s == Leaf::State::CollectedByPitCollector) return;
    if (!taken_.insert(leaf->gameObject().InstanceId()).second) return;
    Vec3 destination = anchor ? anchor->Position() : transform().Position();
    leaf->CaughtByPitCatcher(destination, catchForce, leafLifetime);
    if (parentPit) parentPit->OnCatcherLeafCapture();
}

KELO_REGISTER_TYPE(PitCatcher);
