/*
 * Folds Box2D's contacts between fixtures into one pair per two colliders, and turns the state of
 * each pair into begin, stay and end calls on components. BeginContact and EndContact run no
 * component code; they only update the pair's count and contact list, which DeliverContacts later
 * compares with what was last delivered. Pairs live in a list and are found through an index by
 * key. While a walk that runs callbacks is in progress, dead pairs leave the index but stay in the
 * list, so the walk's position stays valid.
 */
#include "Engine/Physics2D/PhysicsContacts2D.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/World.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/Collision2D.h"
#include "Engine/Physics2D/PhysicsSettings2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include <algorithm>
#include <box2d/box2d.h>

namespace Engine {

namespace {
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }
Vec2 V(b2Vec2 v) { return {v.x, v.y}; }
} // namespace

uint64_t PhysicsContacts2D::Key(const Collider2D* a, const Collider2D* b) {
    // The smaller id must come first, so callers swap beforehand: ids 7 and 3 give
    // 0x0000000300000007 whichever fixture Box2D names first.
    return (static_cast<uint64_t>(a->physicsId_) << 32) | b->physicsId_;
}

// ---- Box2D callbacks ---------------------------------------------------------------------------

bool PhysicsContacts2D::ShouldCollide(b2Fixture* fa, b2Fixture* fb) const {
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b) return false;
    return PhysicsSettings2D::Get().LayersCollide(a->gameObject().Layer(), b->gameObject().Layer());
}

void PhysicsContacts2D::BeginContact(b2Contact* c) {
    Collider2D* a = ColliderOf(c->GetFixtureA());
    Collider2D* b = ColliderOf(c->GetFixtureB());
    // Two fixtures of the same collider never form a pair.
    if (!a || !b || a == b) return;
    if (a->physicsId_ > b->physicsId_) std::swap(a, b);
    uint64_t key = Key(a, b);
    auto it = pairIndex_.find(key);
    Pair* p;
    if (it == pairIndex_.end()) {
        pairs_.push_back(Pair{});
        auto li = std::prev(pairs_.end());
        pairIndex_.emplace(key, li);
        p = &*li;
        p->a = a;
        p->b = b;
    } else {
        p = &*it->second;
    }
    // A pair that was delivered, drops to zero and touches again before the next delivery keeps
    // its old velocity and is reported as a stay, with no end or begin between.
    if (p->touching == 0 && !p->delivered) {
        // Velocities are still the approach ones: the solver has not run yet.
        b2Body* ba = ColliderOf(c->GetFixtureA()) == a ? c->GetFixtureA()->GetBody() : c->GetFixtureB()->GetBody();
        b2Body* bb = ba == c->GetFixtureA()->GetBody() ? c->GetFixtureB()->GetBody() : c->GetFixtureA()->GetBody();
        p->beginRelVel = V(bb->GetLinearVelocity() - ba->GetLinearVelocity());
    }
    // Counts fixture contacts, not colliders: if two fixtures of one collider touch the other,
    // this is 2, and losing one contact leaves the pair touching.
    ++p->touching;
    p->contacts.push_back(c);
}

void PhysicsContacts2D::EndContact(b2Contact* c) {
    Collider2D* a = ColliderOf(c->GetFixtureA());
    Collider2D* b = ColliderOf(c->GetFixtureB());
    if (!a || !b) return;
    if (a->physicsId_ > b->physicsId_) std::swap(a, b);
    auto it = pairIndex_.find(Key(a, b));
    // KillPair may already have removed the pair from the index.
    if (it == pairIndex_.end()) return;
    Pair& p = *it->second;
    auto ci = std::find(p.contacts.begin(), p.contacts.end(), c);
    if (ci != p.contacts.end()) {
        p.contacts.erase(ci);
        --p.touching;
    }
}

// ---- Delivery ----------------------------------------------------------------------------------

inline bool PhysicsContacts2D::Receives(Component* c) {
    // Asked right before each call, because an earlier receiver's callback may have disabled or
    // destroyed this one.
    return c->Alive() && !c->State().destroying && c->State().created && c->IsActiveAndEnabled();
}

/// Calls f on every live, enabled component of go; stays go only to those that listen to them.
/// Inline: it runs for every pair and step, and the call per receiver must stay cheap.
template <class F> inline void PhysicsContacts2D::SendTo(GameObject& go, Ev ev, bool trigger, F&& f) {
    auto& comps = go.Components();
    // Components added by a callback lie beyond n and miss this event; the second bound covers a
    // list that shrinks meanwhile.
    size_t n = comps.size();
    for (size_t i = 0; i < n && i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (ev == Ev::Stay && !(trigger ? c->WantsTriggerStay() : c->WantsContactStay())) continue;
        if (Receives(c)) f(c);
    }
}

void PhysicsContacts2D::DeliverSide(Pair& p, bool ownIsA, Ev ev, bool trigger) {
    Collider2D* own = ownIsA ? p.a : p.b;
    Collider2D* other = ownIsA ? p.b : p.a;
    GameObject& go = own->gameObject();
    Rigidbody2D* rb = own->attached_.Get();
    // Set only when the body sits on another object, so components sharing the collider's object
    // are not called twice.
    GameObject* bodyGo = (rb && &rb->gameObject() != &go) ? &rb->gameObject() : nullptr;
    if (trigger) {
        const char* name = ev == Ev::Begin ? "trigger begin" : ev == Ev::Stay ? "trigger stay" : "trigger end";
        auto call = [&](Component* c) {
            World::SafeCall(c, name, [&] {
                if (ev == Ev::Begin)
                    c->OnTriggerBegin(*other);
                else if (ev == Ev::Stay)
                    c->OnTriggerStay(*other);
                else
                    c->OnTriggerEnd(*other);
            });
        };
        SendTo(go, ev, true, call);
        if (bodyGo) SendTo(*bodyGo, ev, true, call);
        return;
    }
    Collision2D col;
    col.collider = other;
    col.rigidbody = other->attached_.Get();
    col.ownCollider = own;
    col.ownRigidbody = rb;
    if (ev == Ev::Begin) {
        // The stored value is b's velocity minus a's, and each side wants the other's relative to
        // its own. With a moving at (5,0) and b at rest, a receives (-5,0) and b (5,0).
        col.relativeVelocity = ownIsA ? p.beginRelVel : -p.beginRelVel;
    } else if (ev == Ev::Stay) {
        // A collider without a host body counts as standing still.
        b2Vec2 vo = (own->host_ ? own->host_->GetLinearVelocity() : b2Vec2_zero);
        b2Vec2 vt = (other->host_ ? other->host_->GetLinearVelocity() : b2Vec2_zero);
        col.relativeVelocity = V(vt - vo);
    }
    if (ev != Ev::End) col.source_ = &p.contacts;
    const char* name = ev == Ev::Begin ? "contact begin" : ev == Ev::Stay ? "contact stay" : "contact end";
    auto call = [&](Component* c) {
        World::SafeCall(c, name, [&] {
            if (ev == Ev::Begin)
                c->OnContactBegin(col);
            else if (ev == Ev::Stay)
                c->OnContactStay(col);
            else
                c->OnContactEnd(col);
        });
    };
    SendTo(go, ev, false, call);
    if (bodyGo) SendTo(*bodyGo, ev, false, call);
}

void PhysicsContacts2D::Deliver(Pair& p, Ev ev, bool trigger) {
    DeliverSide(p, true, ev, trigger);
    DeliverSide(p, false, ev, trigger);
}

void PhysicsContacts2D::DeliverContacts() {
    ++delivering_;
    for (auto it = pairs_.begin(); it != pairs_.end(); ++it) {
        Pair& p = *it;
        if (p.dead) continue;
        bool trigger = p.a->isTrigger_ || p.b->isTrigger_;
        if (p.touching > 0) {
            // A pair that began and ended before this walk was never delivered, so it is dropped
            // below without any event.
            if (!p.delivered) {
                p.delivered = true;
                p.deliveredTrigger = trigger;
                Deliver(p, Ev::Begin, trigger);
            } else if (p.deliveredTrigger != trigger) {
                // The trigger flag changed during the touch: the end goes out as the kind that was
                // begun, then a begin of the new kind follows, reusing the velocity from the first
                // touch.
                Deliver(p, Ev::End, p.deliveredTrigger);
                p.deliveredTrigger = trigger;
                Deliver(p, Ev::Begin, trigger);
            } else {
                Deliver(p, Ev::Stay, trigger);
            }
        } else {
            bool was = p.delivered;
            p.delivered = false;
            // Killed before the callbacks run, so IsTouching already answers false inside them and
            // a new contact would start a fresh pair. The record itself survives until Compact.
            KillPair(p);
            if (was) Deliver(p, Ev::End, p.deliveredTrigger);
        }
    }
    --delivering_;
    Compact();
}

void PhysicsContacts2D::KillPair(Pair& p) {
    if (p.dead) return;
    p.dead = true;
    anyDeadPairs_ = true;
    // Rebuilds the key from both colliders, so they must still exist here with unchanged ids.
    pairIndex_.erase(Key(p.a, p.b));
}

void PhysicsContacts2D::Compact() {
    // A nested EndPairsOf inside a callback stops here, and the outermost walk erases the pairs
    // once its count returns to zero.
    if (delivering_ || !anyDeadPairs_) return;
    anyDeadPairs_ = false;
    pairs_.remove_if([](const Pair& p) { return p.dead; });
}

// Sends the ends at once instead of waiting for DeliverContacts, so c must still be usable by
// callbacks. While clearing_ is set, pairs die silently.
void PhysicsContacts2D::EndPairsOf(Collider2D& c) {
    ++delivering_;
    for (auto& p : pairs_) {
        if (p.dead || (p.a != &c && p.b != &c)) continue;
        bool was = p.delivered;
        p.delivered = false;
        KillPair(p);
        if (was && !clearing_) Deliver(p, Ev::End, p.deliveredTrigger);
    }
    --delivering_;
    Compact();
}

// ---- Touching state ----------------------------------------------------------------------------

bool PhysicsContacts2D::IsTouching(const Collider2D& a, const Collider2D& b) const {
    const Collider2D* x = &a;
    const Collider2D* y = &b;
    if (x->physicsId_ > y->physicsId_) std::swap(x, y);
    auto it = pairIndex_.find(Key(x, y));
    return it != pairIndex_.end() && it->second->touching > 0;
}

std::vector<Collider2D*> PhysicsContacts2D::TouchingColliders(const Collider2D& c) const {
    std::vector<Collider2D*> out;
    for (auto& p : pairs_) {
        // A killed pair can still hold a positive count until it is erased, so the dead flag has
        // to be tested too.
        if (p.dead || p.touching <= 0) continue;
        if (p.a == &c) out.push_back(p.b);
        if (p.b == &c) out.push_back(p.a);
    }
    return out;
}

// Counts collider pairs: two colliders joined by four fixture contacts add 1.
int PhysicsContacts2D::TouchingPairCount() const {
    int n = 0;
    for (auto& p : pairs_)
        if (!p.dead && p.touching > 0) ++n;
    return n;
}

} // namespace Engine
