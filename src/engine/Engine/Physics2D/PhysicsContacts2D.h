#pragma once
#include "Engine/Core/Vec2.h"
#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

class b2Contact;
class b2Fixture;

namespace Engine {

class Collider2D;
class Component;
class GameObject;

/// The contact pairs of a PhysicsWorld2D. Box2D's callbacks only record which colliders touch;
/// after the step Deliver() turns each pair's touching state into begin, stay or end calls on the
/// components, so game code never runs inside Box2D. Private to the physics world.
class PhysicsContacts2D {
public:
    // ---- From Box2D's callbacks: record only, never call game code. ----
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) const;
    void BeginContact(b2Contact* c);
    void EndContact(b2Contact* c);

    /// Sends the step's begin, stay and end events.
    void DeliverContacts();
    /// A destroyed collider ends its pairs now: the other side may still need to hear it.
    void EndPairsOf(Collider2D& c);
    /// While the world is being cleared, pairs of destroyed colliders end silently.
    void SetClearing(bool clearing) { clearing_ = clearing; }

    bool IsTouching(const Collider2D& a, const Collider2D& b) const;
    std::vector<Collider2D*> TouchingColliders(const Collider2D& c) const;
    int TouchingPairCount() const;

private:
    struct Pair {
        Collider2D* a = nullptr; // lower physics id
        Collider2D* b = nullptr;
        int touching = 0;
        bool delivered = false;        // begin was delivered and end not yet
        bool deliveredTrigger = false; // the kind begin was delivered as
        bool dead = false;
        Vec2 beginRelVel; // b's velocity relative to a's when it began
        std::vector<b2Contact*> contacts;
    };
    enum class Ev { Begin, Stay, End };

    static uint64_t Key(const Collider2D* a, const Collider2D* b);
    static bool Receives(Component* c);
    template <class F> static void SendTo(GameObject& go, Ev ev, bool trigger, F&& f);
    void DeliverSide(Pair& p, bool ownIsA, Ev ev, bool trigger);
    void Deliver(Pair& p, Ev ev, bool trigger);
    void KillPair(Pair& p);
    void Compact();

    std::list<Pair> pairs_;
    std::unordered_map<uint64_t, std::list<Pair>::iterator> pairIndex_;
    int delivering_ = 0;
    bool clearing_ = false;
    bool anyDeadPairs_ = false;
};

} // namespace Engine
