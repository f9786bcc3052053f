/*
 * Declares the component that moves Kelo, along with the state and callbacks that other components
 * follow. On-screen input enters through ProcessMovementInput: the pad binder calls it each frame
 * while the pad gives a vector, and once with zero when it lets go. Listeners such as PlayerVisual
 * subscribe to the callback lists, which they get no data from, and then read orientation,
 * controlled movement and ground state through the getters.
 */
#pragma once
#include "Controls/PlayerControls.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Physics2D/LayerMask.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Reflection/CallbackList.h"
#include "Engine/Sequences/Sequence.h"
#include "Game/Camera/ImpulseSourceManager.h"
#include "ZelmLib/Core/EventSO.h"
#include <memory>

class Player;

/// A 2D integer vector (facing, signs of input and velocity).
struct Vec2Int {
    int x = 0, y = 0;
    bool operator==(const Vec2Int&) const = default;
};

/// Turns the control vector into an impulse every physics step; ground check, clamp, slowdown, stomp.
class PlayerMovement : public Engine::Behaviour, public Input::PlayerControls::IGameplayActions {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPhysicsStep() override;
    void OnContactBegin(const Engine::Collision2D& contact) override;

    void OnMovement(const Input::PlayerControls::CallbackContext& context) override;
    void ProcessMovementInput(Engine::Vec2 controlVector);
    void Stomp(float velocity);
    bool GroundCheck() const;

    // True only on the step where the ground state flips: (true, false) is a landing, while (true,
    // true), standing on the ground, is not.
    static bool HasJustGrounded(bool isGrounded, bool groundedPreviousFrame) {
        return isGrounded && !groundedPreviousFrame;
    }
    static bool HasJustUngrounded(bool isGrounded, bool groundedPreviousFrame) {
        return groundedPreviousFrame && !isGrounded;
    }
    // The comparison is strict: with a minimum of 7.5, a value of 7.5 fails and 7.6 passes. A fall
    // must be given as a positive speed, since -9 can't exceed a positive minimum.
    static bool CheckStamping(float minStampingVelocity, float currentVelocity) {
        return minStampingVelocity < currentVelocity;
    }
    void JustGrounded() { GroundedNow.Invoke(); }
    void JustUngrounded() { UngroundedNow.Invoke(); }

    Engine::Vec2 ControlVector() const { return controlVector; }
    void SetControlVector(Engine::Vec2 v);
    Vec2Int VelocityDirection() const { return velocityDirection; }
    void SetVelocityDirection(Vec2Int d);
    Engine::Rigidbody2D* Rigidbody() const { return rb.Get(); }
    bool Grounded() const { return grounded; }
    Vec2Int Orientation() const { return orientation; }
    Vec2Int ControlledMovement() const { return controlledMovement; }
    Input::PlayerControls* Controls() const { return playerControls.get(); }

    Engine::AssetRef<ZelmLib::Core::EventSO> playerFirstMovement;
    Engine::AssetRef<ZelmLib::Core::EventSO> playerStomped;
    Engine::Handle<Player> player;
    Engine::Handle<Engine::Rigidbody2D> rb;
    Engine::LayerMask platformLayer;
    float groundCheckOffset = 0.025f;
    float groundCheckRadius = 0.2f;
    float groundSlowdown = 0.75f;
    Engine::Vec2 movementForce{0.25f, 0.5f};
    Engine::Vec2 velocityClampMin{-6, -12};
    Engine::Vec2 velocityClampMax{6, 7};
    float minStompVelocity = 7.5f;
    // The default equals the size of the downward limit in velocityClampMin, so changing either
    // one shifts how they relate.
    float hardStompThreshold = 12;
    Engine::AssetRef<ImpulseSourceManager> cameraShakeImpulseSourceManager;
    // PlayerVisual hangs the same refresh on all four lists, so dropping an Invoke leaves the
    // sprite with an outdated look until another list fires.
    Engine::CallbackList GroundedNow;
    Engine::CallbackList UngroundedNow;
    Engine::CallbackList ControlVectorChange;
    Engine::CallbackList VelocityDirectionChange;

private:
    Engine::Sequence VibrateAfterStomp();
    /// GroundedNow, then the stomp or the landing sound by the speed of the fall.
    void Land();
    /// One of Kelo's solid colliders touches a solid collider on platformLayer.
    bool TouchingPlatform() const;

    // Owned here. Controls() lends a plain pointer that must not be deleted or kept beyond this
    // object's life.
    std::unique_ptr<Input::PlayerControls> playerControls;
    bool firstMovement = true;
    bool disabling = false; // the maps are being switched off: their cancel is no input
    bool grounded = true;
    // Starts equal to grounded, so the initial pair reads as neither a landing nor a take-off.
    bool groundedLastFrame = true;
    Engine::Vec2 velocityLastFrame;
    Engine::Vec2 controlVector;
    Vec2Int orientation;
    Vec2Int controlledMovement;
    Vec2Int velocityDirection;
};
