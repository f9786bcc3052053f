#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Reflection/Archive.h"
#include <vector>

class Leaf;
class Portal;

/// The trigger in front of a portal's mouth: takes the leaves that fly into it from the side the
/// portal faces, except one it has just launched, which passes once.
class PortalCatcher : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnTriggerBegin(Engine::Collider2D& other) override;
    void OnPhysicsStep() override { DropGoneIgnoredLeaves(); }

    bool CheckIfToCatchLeafInstance(Leaf* leaf);
    void IgnoreLeafUntilReEnter(Leaf* leaf);

    Engine::Transform* Anchor() const { return anchor.Get(); }
    /// The leaves to let pass once, still alive and still able to reach this catcher.
    size_t IgnoredCount();
    bool Ignores(const Leaf* leaf);

    Engine::Handle<Portal> parentPortal;
    float desiredHorizontalVelocity = 0.15f;
    float maxVerticalVelocity = 1.5f;
    Engine::Handle<Engine::Transform> anchor;
    float anchoringForce = 10;

private:
    struct Ignored {
        Engine::Handle<Leaf> leaf;
        Engine::Handle<Engine::Collider2D> collider;
    };
    /// An entry whose leaf or collider is gone, switched off, or on a layer that no longer meets this
    /// catcher can never re-enter; left in, a later leaf could not be told from it.
    void DropGoneIgnoredLeaves();
    bool Reaches(const Ignored& entry) const;

    std::vector<Ignored> ignoredLeaves;
};
