#include "Game/Fire/Wildfire.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Flow/PlayerApp.h"
#include "Game/Leaf/Leaf.h"

using namespace Engine;

void Wildfire::OnTriggerBegin(Collider2D& other) {
    GameObject& go = other.gameObject();
    if (!go.CompareTag(PlayerApp::Tags::Leaf)) return;
    // Also a leaf that burns already: the fire does not ask.
    if (Leaf* leaf = go.GetComponent<Leaf>()) leaf->BurnAndRespawn(burnedLeafForceUp);
}

KELO_REGISTER_TYPE(Wildfire);
