/*
 * Gives the physics tests a fresh world, short builders for common objects and a recorder that
 * turns contact callbacks into text. Listen() attaches a recorder that appends to the fixture's
 * log, stamping each line with the step count at the time of the event. Tests build objects, call
 * Step(), then read the log through EventsOf() or Count(). Time and the physics settings are
 * global, so they are reset around each test.
 */
#pragma once
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/World.h"
#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Physics2D/CircleCollider2D.h"
#include "Engine/Physics2D/Collision2D.h"
#include "Engine/Physics2D/LayerMask.h"
#include "Engine/Physics2D/PhysicsSettings2D.h"
#include "Engine/Physics2D/PhysicsWorld2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace physics_test {

using namespace Engine;

/// Writes every contact event it hears as "<own>.<event>:<other>@<step>".
class Recorder : public Behaviour {
public:
    Recorder(std::vector<std::string>* log, std::function<int()> step) : log_(log), step_(std::move(step)) {}

    std::function<void(Collider2D&)> onTriggerBegin, onTriggerStay;
    std::function<void(const Collision2D&)> onContactBegin;
    std::vector<Collision2D> begins; // copies without contacts, for fields
    std::vector<Vec2> beginNormals;

    void OnTriggerBegin(Collider2D& o) override {
        Put("tbegin", o);
        if (onTriggerBegin) onTriggerBegin(o);
    }
    void OnTriggerStay(Collider2D& o) override {
        Put("tstay", o);
        if (onTriggerStay) onTriggerStay(o);
    }
    void OnTriggerEnd(Collider2D& o) override { Put("tend", o); }
    void OnContactBegin(const Collision2D& c) override {
        Put("cbegin", *c.collider);
        // The normal goes in its own list at the same index as the copy in begins. Both are stored
        // before the hook runs, so the hook can already read the entry for its own contact.
        beginNormals.push_back(c.Normal());
        Collision2D copy;
        copy.collider = c.collider;
        copy.ownCollider = c.ownCollider;
        copy.relativeVelocity = c.relativeVelocity;
        begins.push_back(copy);
        if (onContactBegin) onContactBegin(c);
    }
    void OnContactStay(const Collision2D& c) override { Put("cstay", *c.collider); }
    void OnContactEnd(const Collision2D& c) override { Put("cend", *c.collider); }

private:
    void Put(const char* ev, Collider2D& o) {
        log_->push_back(gameObject().Name() + "." + ev + ":" + o.gameObject().Name() + "@" + std::to_string(step_()));
    }
    std::vector<std::string>* log_;
    std::function<int()> step_;
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        PhysicsSettings2D::Get().Reset();
        Log::SetConsoleEnabled(false);
    }
    void TearDown() override {
        // Recorders hold a raw pointer to log, so the world is emptied here while log still
        // exists. As members, log would be destroyed before world, because it is declared after
        // it.
        world.Clear();
        PhysicsSettings2D::Get().Reset();
        Log::SetConsoleEnabled(true);
    }

    PhysicsWorld2D& Physics() { return world.System<PhysicsWorld2D>(); }
    int StepNo() { return Physics().StepCount(); }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) world.StepPhysics();
    }

    // With a parent, pos is local to it; without one, pos is a world position. Either way z is 0.
    GameObject* Make(const std::string& name, Vec2 pos, Transform* parent = nullptr) {
        GameObject* go = world.CreateObject(name, parent);
        if (parent)
            go->transform().SetLocalPosition({pos.x, pos.y, 0});
        else
            go->transform().SetPosition({pos.x, pos.y, 0});
        return go;
    }
    /// A static box (no body), optionally a trigger.
    GameObject* StaticBox(const std::string& name, Vec2 pos, Vec2 size, bool trigger = false) {
        GameObject* go = Make(name, pos);
        auto* b = go->AddComponent<BoxCollider2D>();
        b->SetSize(size);
        b->SetIsTrigger(trigger);
        return go;
    }
    GameObject* Ball(const std::string& name, Vec2 pos, float radius = 0.25f, float gravityScale = 1.f) {
        GameObject* go = Make(name, pos);
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(gravityScale);
        go->AddComponent<CircleCollider2D>()->SetRadius(radius);
        return go;
    }
    Recorder* Listen(GameObject* go) {
        // The step number is asked for at each event, not when the recorder is attached.
        return go->AddComponent<Recorder>(&log, [this] { return StepNo(); });
    }

    /// Log lines of one receiver, with the step numbers dropped.
    std::vector<std::string> EventsOf(const std::string& who) const {
        std::vector<std::string> out;
        // The dot in the prefix keeps "Ball" from matching the lines of "Ball2". The cut is at the
        // first '@', so "Ball.tbegin:Zone@3" becomes "Ball.tbegin:Zone"; object names must not
        // contain '@' themselves.
        for (auto& l : log)
            if (l.rfind(who + ".", 0) == 0) out.push_back(l.substr(0, l.find('@')));
        return out;
    }
    // No dot is added here, so a bare "Ball" also counts lines of "Ball2". Pass "Ball.tbegin" to
    // count one kind of event whatever the other object is.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (auto& l : log)
            if (l.rfind(prefix, 0) == 0) ++n;
        return n;
    }

    World world;
    std::vector<std::string> log;
};

} // namespace physics_test
