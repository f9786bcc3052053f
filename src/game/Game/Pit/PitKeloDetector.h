#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Reflection/Archive.h"
#include "Game/Camera/VCamManager.h"
#include "ZelmLib/Core/EventSO.h"

class Player;

/// The trigger inside the pit, below the lid: when Kelo reaches it he drops in and the level ends.
class PitKeloDetector : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnTriggerBegin(Engine::Collider2D& other) override;

    void KeloEnteredThePit(Player& player);

    Engine::AssetRef<VCamManager> vCamManager;
    Engine::AssetRef<ZelmLib::Core::EventSO> playerTriggeredExit;
    Engine::Handle<Engine::Collider2D> col;

private:
    bool fired_ = false;
};
