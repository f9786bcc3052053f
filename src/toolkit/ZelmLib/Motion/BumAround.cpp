/*
 * Pushes a 2D body back and forth along x between random points in a band centred on its starting
 * position. Each physics step applies a constant force toward the destination. Each frame checks
 * which side the destination lies on; a change of side means the body has passed it, so a new one
 * is picked. OnCreate must record the start before OnFirstFrame makes the first pick.
 */
#include "ZelmLib/Motion/BumAround.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeRegistry.h"
#include <cmath>

namespace ZelmLib::Motion {
using namespace Engine;

void BumAround::Reflect(Archive& ar) {
    ar("rb", rb);
    ar("spread", spread);
    ar("force", force);
    ar("randomizeAwakePosition", randomizeAwakePosition);
    ar("minDestinationDistance", minDestinationDistance);
    // With spread 10 the warning starts above 8.5. From the centre the farthest point is only 5
    // away, so such a minimum cannot be met there.
    if (ar.Reading() && minDestinationDistance > 0.85f * spread)
        Log::Warning("BumAround's minDestinationDistance value is getting close to spread, making the pick of "
                     "random destination difficult or impossible in extreme conditions.");
}

void BumAround::OnCreate() {
    initialPosition = transform().Position();
    if (randomizeAwakePosition && rb) {
        // With a start of x = 2 and spread 10, a random value of 0 gives -3 and 1 gives 7.
        float x = initialPosition.x - spread * 0.5f + spread * Random::Value();
        rb->SetPosition({x, rb->Position().y});
    }
}

void BumAround::OnFirstFrame() { PickDestination(); }

// Tries up to 15 points; if none is far enough away the last one stands, so the loop ends even
// when the minimum cannot be met.
void BumAround::PickDestination() {
    float bodyX = rb ? rb->Position().x : transform().Position().x;
    for (int i = 0; i < 15; ++i) {
        destination = initialPosition.x - spread * 0.5f + spread * Random::Value();
        if (std::fabs(destination - bodyX) >= minDestinationDistance) break;
    }
    // Stored after the pick, since OnFrame would take a side left over from the old destination as
    // another crossing.
    lastOrientationToDestination = SideOfDestination();
}

int BumAround::SideOfDestination() const {
    float bodyX = rb ? rb->Position().x : transform().Position().x;
    return bodyX < destination ? 1 : -1;
}

void BumAround::OnPhysicsStep() {
    if (!rb) return;
    rb->AddForce({SideOfDestination() > 0 ? force : -force, 0});
}

void BumAround::OnFrame() {
    if (SideOfDestination() != lastOrientationToDestination) PickDestination();
}

KELO_REGISTER_TYPE_AS(BumAround, "BumAround");
} // namespace ZelmLib::Motion
