#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Reflection/Archive.h"

/// The lightning's danger zone: a trigger that is live only while the bolt is drawn.
class ThunderstormStrike : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override { EndDanger(); }
    void OnTriggerBegin(Engine::Collider2D& other) override;

    /// Enabling the trigger reports the leaves already inside it as entering.
    void BeginDanger();
    void EndDanger();
    bool Dangerous() const { return col && col->Enabled(); }

    Engine::Handle<Engine::Collider2D> col;
    float burnedLeafForceUp = 2.5f;
};
