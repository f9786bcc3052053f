#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Reflection/Archive.h"

class Leaf;

/// A portal's way out: puts the leaf here and kicks it along the launcher's forward axis (the
/// launcher is turned so that axis lies in the level's plane).
class PortalLauncher : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;

    void Launch(Leaf* leaf);
    Engine::Vec2 LaunchDirection() const;

    float launchImpulse = 1.2f;
};
