/*
 * Takes over a caught leaf when it reaches this second trigger: the collider is filtered by tag,
 * component and leaf state, then the sound is requested and the leaf is sent towards the anchor.
 * No leaf is counted here.
 */
#include "Game/Pit/PitCollector.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Game/Leaf/Leaf.h"
#include "Game/Pit/PitCollectorAudio.h"

using namespace Engine;

void PitCollector::Reflect(Archive& ar) {
    ar("collectionForce", collectionForce);
    ar("anchor", anchor);
    ar("pitCollectorAudio", pitCollectorAudio);
}

void PitCollector::OnTriggerBegin(Collider2D& other) {
    if (!other.CompareTag("Leaf")) return;
    Leaf* leaf = other.gameObject().GetComponent<Leaf>();
    // Only leaves the catcher has taken: one that slipped past the mouth stays free.
    if (!leaf || leaf->CurrentState() != Leaf::State::CoughtByPitCatcher) return;
    if (pitCollectorAudio) pitCollectorAudio->PlayAttempt();
    // Without an anchor the leaf is sent to the collector's own position.
    Vec3 destination = anchor ? anchor->Position() : transform().Position();
    leaf->CollectedByPitCollector(destination, collectionForce);
}

KELO_REGISTER_TYPE(PitCollector);
