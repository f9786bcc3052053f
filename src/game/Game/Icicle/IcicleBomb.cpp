/*
 * Runs the drop and regrow cycle of the falling icicle. A stomp event with the player in the zone
 * releases the body, the body reports its landing through OnBodyImpact, and a timed sequence then
 * calls Respawn. The readyForRelease flag is down from release to respawn, so stomps in between do
 * nothing.
 */
#include "Game/Icicle/IcicleBomb.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Game/Icicle/IcicleBombAudio.h"
#include "Game/Icicle/IcicleBombBody.h"
#include "Game/Icicle/IcicleBombIncinerator.h"
#include "Game/Icicle/IcicleBombVisual.h"

using namespace Engine;

void IcicleBomb::Reflect(Archive& ar) {
    ar("playerStomped", playerStomped);
    ar("respawnDuration", respawnDuration);
    ar("body", body);
    ar("incinerator", incinerator);
    ar("icicleBombAudio", icicleBombAudio);
}

void IcicleBomb::OnEnable() {
    // The action captures this, so OnDisable has to unregister it under the same owner and name.
    if (playerStomped) playerStomped->RegisterAction(this, "Stomp", [this] { OnPlayerStomped(); });
}

void IcicleBomb::OnDisable() {
    if (playerStomped) playerStomped->UnregisterAction(this, "Stomp");
    // A disabled component hears no trigger end: count again from the next begins.
    playerCollidersInside = 0;
}

void IcicleBomb::OnTriggerBegin(Collider2D& other) {
    if (other.CompareTag("Player")) ++playerCollidersInside;
}

void IcicleBomb::OnTriggerEnd(Collider2D& other) {
    // The check against zero matters after OnDisable reset the count: a late end would otherwise
    // make it -1, and the next begin would only bring it to 0.
    if (other.CompareTag("Player") && playerCollidersInside > 0) --playerCollidersInside;
}

void IcicleBomb::OnPlayerStomped() {
    if (readyForRelease && PlayerInsideTriggerZone()) Release();
}

void IcicleBomb::Release() {
    // Release is public, so it checks readiness itself; a direct call skips the zone test but
    // cannot drop the icicle twice.
    if (!readyForRelease) return;
    readyForRelease = false;
    Log::Info("IcicleBomb '" + gameObject().Name() + "': released");
    if (body) body->Release();
    if (icicleBombAudio) icicleBombAudio->PlayRelease();
}

void IcicleBomb::OnBodyImpact() {
    if (incinerator) incinerator->BurnContent();
    if (icicleBombAudio) icicleBombAudio->PlayImpact();
    StartSequence(RespawnLater());
}

Sequence IcicleBomb::RespawnLater() {
    co_await WaitSeconds{respawnDuration};
    Respawn();
}

void IcicleBomb::Respawn() {
    readyForRelease = true;
    // The body moves back before the visual regrows, so the icicle grows where it hangs and not
    // where it landed.
    if (body) body->Restore();
    if (body && body->visual) body->visual->Restore();
}

KELO_REGISTER_TYPE(IcicleBomb);
