/*
 * Turns a player's contact with the trigger into an impulse on the player's body. The drum decides
 * through ClaimBounce whether the contact counts, and its Hit() supplies the force.
 */
#include "Game/Mechanics/DrumPlayerTrigger.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Flow/PlayerApp.h"
#include "Game/Mechanics/Drum.h"
#include "Game/Player/Player.h"
#include "Game/Player/PlayerMovement.h"

using namespace Engine;

void DrumPlayerTrigger::Reflect(Archive& ar) { ar("parentDrum", parentDrum); }

void DrumPlayerTrigger::OnTriggerBegin(Collider2D& other) {
    if (!parentDrum || !other.gameObject().CompareTag(PlayerApp::Tags::Player)) return;
    Player* player = other.gameObject().GetComponentInParent<Player>();
    PlayerMovement* movement = player ? player->Movement() : nullptr;
    Rigidbody2D* rb = movement ? movement->Rigidbody() : nullptr;
    // The claim is made last, once a body is known to exist; a refused claim skips both Hit() and
    // the impulse.
    if (!rb || !parentDrum->ClaimBounce(rb)) return;
    rb->AddForce(parentDrum->Hit(), ForceMode2D::Impulse);
    Log::Info("Drum '" + parentDrum->gameObject().Name() + "': bounced Kelo");
}

KELO_REGISTER_TYPE(DrumPlayerTrigger);
