#include "Game/Player/PlayerMovement.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Mathf.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Flow/SoundDatabaseSO.h"
#include "Game/Air/ShockWave.h"
#include "Game/Camera/ImpulseSourceController.h"
#include "Game/Player/DeviceVibration.h"
#include "Game/Player/Player.h"
#include "ZelmLib/CommonSound/CommonSound.h"
#include <cmath>

using namespace Engine;

namespace {
bool IsZero(float v) { return Mathf::Approximately(v, 0.f); }
int SignOrZero(float v) { return IsZero(v) ? 0 : (v > 0 ? 1 : -1); }
int DirectionOf(float v) { return std::fabs(v) < 0.1f ? 0 : (v > 0 ? 1 : -1); }
} // namespace

void PlayerMovement::Reflect(Archive& ar) {
    ar("playerFirstMovement", playerFirstMovement);
    ar("playerStomped", playerStomped);
    ar("player", player);
    ar("platformLayer", platformLayer);
    ar("groundCheckOffset", groundCheckOffset);
    ar("groundCheckRadius", groundCheckRadius);
    ar("groundSlowdown", groundSlowdown);
    ar("movementForce", movementForce);
    ar("velocityClampMin", velocityClampMin);
    ar("velocityClampMax", velocityClampMax);
    ar("minStompVelocity", minStompVelocity);
    ar("hardStompThreshold", hardStompThreshold);
    ar("cameraShakeImpulseSourceManager", cameraShakeImpulseSourceManager);
    ar("GroundedNow", GroundedNow);
    ar("UngroundedNow", UngroundedNow);
    ar("ControlVectorChange", ControlVectorChange);
    ar("VelocityDirectionChange", VelocityDirectionChange);
}

void PlayerMovement::OnCreate() {
    rb = gameObject().GetComponent<Rigidbody2D>();
    playerControls = std::make_unique<Input::PlayerControls>();
    playerControls->Gameplay().SetCallbacks(this);
}

void PlayerMovement::OnEnable() {
    // The maps start again from rest (keys still held report themselves again): a vector kept from
    // before the disable must not push him on.
    if (controlVector.x != 0 || controlVector.y != 0) SetControlVector({0, 0});
    if (playerControls) playerControls->Enable();
}

void PlayerMovement::OnDisable() {
    // Switching the maps off cancels a held direction with a last (0, 0). That is no input: the
    // blower must keep what the last real input left it in (Kelo entering the pit while blowing
    // keeps the flag set into the next level).
    disabling = true;
    if (playerControls) playerControls->Disable();
    disabling = false;
}

void PlayerMovement::OnMovement(const Input::PlayerControls::CallbackContext& context) {
    if (disabling) return;
    ProcessMovementInput(context.ReadVector2());
}

void PlayerMovement::ProcessMovementInput(Vec2 v) {
    SetControlVector(v);
    if (firstMovement) {
        firstMovement = false;
        if (playerFirstMovement) playerFirstMovement->Raise();
    }
}

void PlayerMovement::SetControlVector(Vec2 v) {
    bool changed = v.x != controlVector.x || v.y != controlVector.y;
    controlVector = v;
    if (!changed) return;
    if (!IsZero(v.x)) orientation.x = v.x > 0 ? 1 : -1;
    orientation.y = SignOrZero(v.y);
    controlledMovement = {SignOrZero(v.x), SignOrZero(v.y)};
    ControlVectorChange.Invoke();
}

void PlayerMovement::SetVelocityDirection(Vec2Int d) {
    if (d == velocityDirection) return;
    velocityDirection = d;
    VelocityDirectionChange.Invoke();
}

bool PlayerMovement::TouchingPlatform() const {
    for (auto* own : gameObject().GetComponents<Collider2D>()) {
        if (own->IsTrigger()) continue;
        for (auto* other : own->TouchingColliders())
            if (!other->IsTrigger() && platformLayer.Contains(other->gameObject().Layer())) return true;
    }
    return false;
}

bool PlayerMovement::GroundCheck() const {
    Vec3 p = transform().Position();
    return Physics2D::OverlapCircle({p.x, p.y - groundCheckOffset}, groundCheckRadius, platformLayer) != nullptr;
}

void PlayerMovement::OnPhysicsStep() {
    Rigidbody2D* body = rb.Get();
    if (!body) return;
    grounded = GroundCheck();
    // The contact that carries him may have begun before the probe reached the ground (his round
    // bottom met an edge first, then he settled onto it): that is his landing.
    if (HasJustGrounded(grounded, groundedLastFrame) && TouchingPlatform()) Land();

    Vec2 v = body->Velocity();
    v = {Mathf::Clamp(v.x, velocityClampMin.x, velocityClampMax.x),
         Mathf::Clamp(v.y, velocityClampMin.y, velocityClampMax.y)};
    body->SetVelocity(v);
    if (controlVector.x != 0 || controlVector.y != 0) {
        body->AddForce({controlVector.x * movementForce.x, controlVector.y * movementForce.y}, ForceMode2D::Impulse);
    } else if (grounded && groundedLastFrame && (v.x != 0 || v.y != 0)) {
        // Standing only: in the step before a landing the probe may see the ground already, and the
        // fall must reach the ground at its own speed (a stomp stays a stomp).
        body->SetVelocity(v * groundSlowdown);
    }

    Vec2 now = body->Velocity();
    SetVelocityDirection({DirectionOf(now.x), DirectionOf(now.y)});
    if (HasJustUngrounded(grounded, groundedLastFrame)) JustUngrounded();
    // Box2D reports a touch with the step after the one that brought the feet there, so the probe
    // can find the ground a step before the contact that lands him: only a landing sets this, else
    // that contact would find him standing already and the landing would be lost.
    if (!grounded) groundedLastFrame = false;
    velocityLastFrame = now;
}

void PlayerMovement::OnContactBegin(const Collision2D&) {
    grounded = GroundCheck();
    if (HasJustGrounded(grounded, groundedLastFrame)) Land();
}

void PlayerMovement::Land() {
    groundedLastFrame = true; // a second contact of the same landing finds him standing
    JustGrounded();
    SoundDatabaseSO* sdb = player && player->soundDatabase ? player->soundDatabase.Get() : nullptr;
    float speed = velocityLastFrame.Length();
    if (CheckStamping(minStompVelocity, speed)) {
        Stomp(speed);
        if (sdb) ZelmLib::CommonSound::CommonSound::PlayFX(sdb->playerStomp.Get());
    } else if (sdb) {
        ZelmLib::CommonSound::CommonSound::PlayFX(sdb->playerGrounded.Get());
    }
}

void PlayerMovement::Stomp(float velocity) {
    if (player && player->StompWave()) {
        ShockWave* wave = player->StompWave();
        wave->PushLeaves(wave->FindLeavesInRange());
    }
    if (player && player->StompParticles()) player->StompParticles()->Play();
    StartSequence(VibrateAfterStomp());
    if (velocity > hardStompThreshold && player && player->StompTrails()) player->StompTrails()->Play();
    if (cameraShakeImpulseSourceManager && cameraShakeImpulseSourceManager->Controller()) {
        if (auto* source = cameraShakeImpulseSourceManager->Controller()->ImpulseSource())
            source->GenerateImpulseWithVelocity({0, 1, 0});
    }
    if (playerStomped) playerStomped->Raise();
}

Sequence PlayerMovement::VibrateAfterStomp() {
    co_await WaitSeconds{0.1f};
    DeviceVibration::Vibrate(33);
}

KELO_REGISTER_TYPE(PlayerMovement).Op("Stomp", &PlayerMovement::Stomp);
