/*
 * Burns leaves that enter the bolt's collider, which is off from creation and enabled only between
 * BeginDanger and EndDanger.
 */
#include "Game/Fire/ThunderstormStrike.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Flow/PlayerApp.h"
#include "Game/Leaf/Leaf.h"

using namespace Engine;

void ThunderstormStrike::Reflect(Archive& ar) {
    ar("col", col);
    ar("burnedLeafForceUp", burnedLeafForceUp);
}

void ThunderstormStrike::BeginDanger() {
    if (col) col->SetEnabled(true);
}

void ThunderstormStrike::EndDanger() {
    if (col) col->SetEnabled(false);
}

void ThunderstormStrike::OnTriggerBegin(Collider2D& other) {
    GameObject& go = other.gameObject();
    if (!go.CompareTag(PlayerApp::Tags::Leaf)) return;
    // The tag alone does not burn anything: an object tagged as a leaf but without a Leaf
    // component is passed over.
    if (Leaf* leaf = go.GetComponent<Leaf>()) leaf->BurnAndRespawn(burnedLeafForceUp);
}

KELO_REGISTER_TYPE(ThunderstormStrike)
    .Op("BeginDanger", &ThunderstormStrike::BeginDanger)
    .Op("EndDanger", &ThunderstormStrike::EndDanger);
