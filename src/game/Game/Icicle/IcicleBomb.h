#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Sequences/Sequence.h"
#include "ZelmLib/Core/EventSO.h"

class IcicleBombBody;
class IcicleBombIncinerator;
class IcicleBombAudio;

/// A big icicle over a zone: Kelo stomping inside the zone drops it; it shatters on the ground,
/// burns the leaves there and grows back after respawnDuration.
class IcicleBomb : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerBegin(Engine::Collider2D& other) override;
    void OnTriggerEnd(Engine::Collider2D& other) override;

    bool ReadyForRelease() const { return readyForRelease; }
    /// Kelo is in the zone while any of his colliders is: he has several, and one leaving while
    /// another stays is no exit.
    bool PlayerInsideTriggerZone() const { return playerCollidersInside > 0; }
    void Release();
    void OnBodyImpact();
    void Respawn();

    Engine::AssetRef<ZelmLib::Core::EventSO> playerStomped;
    float respawnDuration = 3;
    Engine::Handle<IcicleBombBody> body;
    Engine::Handle<IcicleBombIncinerator> incinerator;
    Engine::Handle<IcicleBombAudio> icicleBombAudio;

private:
    void OnPlayerStomped();
    Engine::Sequence RespawnLater();
    bool readyForRelease = true;
    int playerCollidersInside = 0;
};
