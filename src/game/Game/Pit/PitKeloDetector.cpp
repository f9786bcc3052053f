#include "Game/Pit/PitKeloDetector.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Game/Camera/VCamController.h"
#include "Game/Player/Player.h"
#include "Game/Player/PlayerFall.h"
#include "Game/Player/PlayerMovement.h"

using namespace Engine;

void PitKeloDetector::Reflect(Archive& ar) {
    ar("vCamManager", vCamManager);
    ar("playerTriggeredExit", playerTriggeredExit);
    ar("col", col);
}

void PitKeloDetector::OnTriggerBegin(Collider2D& other) {
    if (!other.CompareTag("Player")) return;
    Player* player = other.gameObject().GetComponent<Player>();
    // Kelo's colliders may sit on a child of his body; the body's object carries the Player.
    if (!player)
        if (Rigidbody2D* rb = other.AttachedRigidbody()) player = rb->gameObject().GetComponent<Player>();
    if (!player) return;
    // Fires once: several colliders of Kelo, or a second touch, must not end the level twice.
    if (fired_) return;
    fired_ = true;
    if (col) col->SetEnabled(false);
    KeloEnteredThePit(*player);
}

void PitKeloDetector::KeloEnteredThePit(Player& player) {
    Log::Info("Player has entered the Pit and so exiting the Level.");
    if (vCamManager)
        if (VCamController* vcam = vCamManager->Controller()) vcam->SetTarget(nullptr);
    if (PlayerMovement* m = player.Movement()) m->SetEnabled(false);
    if (PlayerFall* f = player.Fall()) f->SetEnabled(true);
    if (playerTriggeredExit) playerTriggeredExit->Raise();
}

KELO_REGISTER_TYPE(PitKeloDetector);
