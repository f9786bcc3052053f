#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Reflection/Archive.h"
#include <vector>

class Leaf;

/// The trigger over the drum skin that keeps the leaves lying on it, so a hit can toss them.
class DrumLeafEffector : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnTriggerBegin(Engine::Collider2D& other) override;
    void OnTriggerEnd(Engine::Collider2D& other) override;

    void LaunchLayingLeaves();
    /// The leaves on the skin now. Entries whose leaf is gone or going, whose collider is disabled or whose
    /// layer no longer meets this trigger are dropped first: their end contact comes only after the
    /// next step, and a hit in between must not toss them.
    const std::vector<Leaf*>& Leaves();

    float launchImpulse = 1;
    float launchVariability = 0.75f;

private:
    bool StillInside(Leaf* leaf) const;
    std::vector<Engine::Handle<Leaf>> leaves_;
    std::vector<Leaf*> live_;
};
