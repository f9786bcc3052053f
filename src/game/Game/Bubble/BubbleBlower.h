#pragma once
#include "Engine/Core/Transform.h"
#include "Game/BlowTrigger/PlayerBlowTrigger.h"
#include <string>

class Bubble;
class BubbleBlowerAudio;

/// A bubble ring: blown through from the side, it releases a stream of bubbles away from Kelo.
class BubbleBlower : public PlayerBlowTrigger {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnFrame() override;

    /// Kelo blows from the side, at about the ring's height, from at least a unit away.
    bool CheckAirstreamSourcePosition() const;
    Bubble* SpawnBubble();

    /// The ring's position minus the airstream's source.
    Engine::Vec2 SourceOffset() const;

    Engine::Handle<BubbleBlowerAudio> bubbleBlowerAudio;
    std::string bubblePrefab;
    float spawnPeriod = 0.25f;
    Engine::Handle<Engine::Transform> bubbleSpawnAnchor;
    Engine::Handle<Engine::Transform> bubbleSpawnParent;
    float nextSpawnCountdown = -1;
};
