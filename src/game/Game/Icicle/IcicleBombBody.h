#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Vec3.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Reflection/Archive.h"

class IcicleBomb;
class IcicleBombVisual;

/// The icicle of an icicle bomb: kinematic while it hangs, falls when released and shatters on the
/// first collider of solidObjectsLayer its trigger meets.
class IcicleBombBody : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnTriggerBegin(Engine::Collider2D& other) override;

    void Release();
    void Impact();
    /// Back where it hung at the start (still kinematic from the impact).
    void Restore();
    bool Falling() const { return falling; }

    Engine::Handle<IcicleBomb> parentIcicleBomb;
    Engine::Handle<IcicleBombVisual> visual;
    Engine::Handle<Engine::Rigidbody2D> rb;
    int solidObjectsLayer = -1;

private:
    Engine::Vec3 initialPosition;
    // Only the first solid contact of a fall shatters it: ground made of two colliders would
    // otherwise burn the leaves twice and start two regrowths.
    bool falling = false;
};
