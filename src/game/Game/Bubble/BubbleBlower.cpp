/*
 * Releases bubbles at a steady pace while the inherited trigger is active and the airstream comes
 * from a suitable side position. OnFrame runs the countdown and checks the position; SpawnBubble
 * creates the bubble, asks for its sound and launches it away from the source. The offset from
 * source to ring serves both the check and the launch direction.
 */
#include "Game/Bubble/BubbleBlower.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Game/Bubble/Bubble.h"
#include "Game/Bubble/BubbleBlowerAudio.h"
#include "ZelmLib/Utils/PrefabUtils.h"
#include <cmath>
#include <stdexcept>

using namespace Engine;

void BubbleBlower::Reflect(Archive& ar) {
    PlayerBlowTrigger::Reflect(ar);
    ar("bubbleBlowerAudio", bubbleBlowerAudio);
    ar("bubblePrefab", bubblePrefab);
    ar("spawnPeriod", spawnPeriod);
    ar("bubbleSpawnAnchor", bubbleSpawnAnchor);
    ar("bubbleSpawnParent", bubbleSpawnParent);
    ar("nextSpawnCountdown", nextSpawnCountdown);
}

Vec2 BubbleBlower::SourceOffset() const {
    Vec3 anchor = bubbleSpawnAnchor ? bubbleSpawnAnchor->Position() : transform().Position();
    return Vec2{anchor.x, anchor.y} - AirstreamSourcePosition();
}

// For a ring at (3, 2), a source at (1, 1.5) gives the offset (2, 0.5) and passes; one at (2.5,
// 1.5) is only 0.5 away sideways and fails.
bool BubbleBlower::CheckAirstreamSourcePosition() const {
    Vec2 d = SourceOffset();
    return std::fabs(d.x) >= 1 && std::fabs(d.y) <= 1;
}

void BubbleBlower::OnFrame() {
    // The countdown runs on while nothing happens, so the first bubble of a blow comes at once.
    nextSpawnCountdown -= Time::DeltaTime();
    if (nextSpawnCountdown < 0 && IsActive() && CheckAirstreamSourcePosition()) {
        // Set to the full period rather than added to, so a long idle time does not cause a burst
        // of overdue bubbles. A failed spawn also waits a period before the next try.
        nextSpawnCountdown = spawnPeriod;
        SpawnBubble();
    }
}

Bubble* BubbleBlower::SpawnBubble() {
    Vec2 d = SourceOffset();
    Transform* anchor = bubbleSpawnAnchor ? bubbleSpawnAnchor.Get() : &transform();
    GameObject* go = nullptr;
    try {
        go = ZelmLib::PrefabUtils::InstantiateTemplate(bubblePrefab, bubbleSpawnParent.Get(), anchor->Position(),
                                                       Quaternion::Identity());
    } catch (const std::exception& e) {
        Log::Warning(gameObject().Name() + ": " + e.what());
        return nullptr;
    }
    if (bubbleBlowerAudio) bubbleBlowerAudio->PlayAttempt();
    Bubble* bubble = go->GetComponent<Bubble>();
    // Halving y flattens the launch: an offset of (2, 1) becomes (2, 0.5). Bubble normalizes it,
    // so distance does not change the push.
    if (bubble) bubble->Initialize({d.x, d.y * 0.5f});
    Log::Info("BubbleBlower '" + gameObject().Name() + "': bubble released");
    return bubble;
}

KELO_REGISTER_TYPE(BubbleBlower);
