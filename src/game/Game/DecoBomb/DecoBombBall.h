#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Quaternion.h"
#include "Engine/Core/Vec3.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Reflection/Archive.h"
#include <vector>

class DecoBomb;
class DecoBombVisual;

/// The bauble of a decoration bomb: solid while it hangs; Kelo bumping it drops it, and while it
/// falls it is a trigger on the released layer that bursts on the first thing it meets.
class DecoBombBall : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnContactBegin(const Engine::Collision2D& contact) override;
    void OnTriggerBegin(Engine::Collider2D& other) override;

    /// Drops the ball, when its bomb is ready for it.
    void Release();
    /// Stops where it is and bursts.
    void Impact();
    /// Back on its string, whole, where it hung at the start.
    void Restore();

    bool Released() const { return released; }
    bool HadImpact() const { return impact; }

    Engine::Handle<DecoBomb> parentDecoBomb;
    Engine::Handle<DecoBombVisual> visual;
    Engine::Handle<Engine::Rigidbody2D> rb;
    Engine::Handle<Engine::Collider2D> col;
    int releasedPhysicsLayer = -1;

private:
    Engine::Vec3 initialPosition;
    Engine::Quaternion initialRotation;
    int defaultPhysicsLayer = 0;
    // What the ball touched when it let go: a ball landing on it in that same step, say. Those
    // contacts began while it hung, so none of them is its landing.
    std::vector<Engine::Handle<Engine::Collider2D>> touchingAtRelease;
    bool released = false;
    bool impact = false;
};
