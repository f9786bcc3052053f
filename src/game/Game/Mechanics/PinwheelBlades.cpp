/*
 * Keeps a non-negative blade speed that airstream contacts raise and physics steps decay, and
 * writes it with its sign to the visual rotation. OnCreate must run first, as it takes the idle
 * speed and direction from the authored rotation.
 */
#include "Game/Mechanics/PinwheelBlades.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Quaternion.h"
#include "Engine/Core/Random.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Game/Player/PlayerBlower.h"
#include <algorithm>
#include <cmath>

using namespace Engine;

void PinwheelBlades::Reflect(Archive& ar) {
    ar("visualTransform", visualTransform);
    ar("visualRotate", visualRotate);
    ar("airstreamLayer", airstreamLayer);
    ar("acceleration", acceleration);
    ar("maxSpeed", maxSpeed);
    ar("slowdown", slowdown);
}

void PinwheelBlades::OnCreate() {
    float z = visualRotate ? visualRotate->rotationVector.z : 0.f;
    // A z of -90 gives direction -1 and idle speed 90; zero also takes -1.
    direction = z > 0 ? 1 : -1;
    defaultSpeed = currentSpeed = std::fabs(z);
    if (visualTransform) visualTransform->SetLocalRotation(Quaternion::Euler(0, 0, Random::Range(-180.f, 180.f)));
}

void PinwheelBlades::OnTriggerStay(Collider2D& other) {
    if (other.gameObject().Layer() != airstreamLayer || !PlayerBlower::Blowing()) return;
    // Capped here too, so the speed read between steps never passes the top.
    currentSpeed = std::min(currentSpeed + acceleration, std::max(maxSpeed, defaultSpeed));
}

void PinwheelBlades::OnPhysicsStep() {
    // Decay stops at the idle speed: 1000 drops to 970 in one step with slowdown 0.97. Taking the
    // larger upper bound keeps the clamp's limits in order when the idle speed exceeds maxSpeed.
    currentSpeed = std::clamp(currentSpeed * slowdown, defaultSpeed, std::max(maxSpeed, defaultSpeed));
    if (visualRotate) visualRotate->rotationVector.z = currentSpeed * static_cast<float>(direction);
}

KELO_REGISTER_TYPE(PinwheelBlades);
