/*
 * Decides which leaves touching the trigger are drawn into the portal. A contact must pass the tag
 * check, the ignore list and then the direction and speed tests before the leaf is anchored and
 * the portal told. The ignore list ties this to launching: the exit portal adds a leaf before
 * sending it out, and the leaf's next contact uses up that entry.
 */
#include "Game/Portal/PortalCatcher.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Flow/PlayerApp.h"
#include "Game/Leaf/Leaf.h"
#include "Game/Leaf/LeafDynamics.h"
#include "Game/Portal/Portal.h"
#include <algorithm>
#include <cmath>

using namespace Engine;

void PortalCatcher::Reflect(Archive& ar) {
    ar("parentPortal", parentPortal);
    ar("desiredHorizontalVelocity", desiredHorizontalVelocity);
    ar("maxVerticalVelocity", maxVerticalVelocity);
    ar("anchor", anchor);
    ar("anchoringForce", anchoringForce);
}

void PortalCatcher::OnTriggerBegin(Collider2D& other) {
    if (!other.gameObject().CompareTag(PlayerApp::Tags::Leaf)) return;
    Leaf* leaf = other.gameObject().GetComponent<Leaf>();
    if (!leaf || !CheckIfToCatchLeafInstance(leaf)) return;
    Vec3 destination = anchor ? anchor->Position() : transform().Position();
    leaf->CaughtByPortalCatcher(destination, anchoringForce);
    if (parentPortal) parentPortal->OnCatcherLeafCapture(leaf);
}

// More than a query: a match erases the leaf's entry, so asking twice about the same leaf can give
// false and then true.
bool PortalCatcher::CheckIfToCatchLeafInstance(Leaf* leaf) {
    DropGoneIgnoredLeaves();
    auto it = std::find_if(ignoredLeaves.begin(), ignoredLeaves.end(),
                           [leaf](const Ignored& e) { return e.leaf.Get() == leaf; });
    if (it != ignoredLeaves.end()) {
        ignoredLeaves.erase(it);
        return false;
    }
    Rigidbody2D* rb = leaf->Dynamics() ? leaf->Dynamics()->Rigidbody() : nullptr;
    if (!rb) return false;
    Vec2 v = rb->Velocity();
    // This value is compared with a sign of 1 or -1, so the enum's numeric values matter. Having
    // no parent counts as -1, which admits only leaves moving right.
    int facing = parentPortal ? static_cast<int>(parentPortal->Orientation()) : -1;
    int moving = v.x < 0 ? -1 : 1; // standing still counts as moving right
    // With facing -1 and the default limits, velocity (0.2, 1) is caught, (0.1, 1) is too slow,
    // (-0.2, 1) moves the wrong way and (0.2, 2) is too steep.
    return moving != facing && std::fabs(v.x) >= desiredHorizontalVelocity && std::fabs(v.y) <= maxVerticalVelocity;
}

void PortalCatcher::IgnoreLeafUntilReEnter(Leaf* leaf) {
    // A duplicate entry would let the leaf pass twice, as each contact erases just one.
    if (!leaf || Ignores(leaf)) return;
    // A leaf without a collider is stored with an empty handle, and the next pruning drops it.
    ignoredLeaves.push_back({Handle<Leaf>(leaf), Handle<Collider2D>(leaf->gameObject().GetComponent<Collider2D>())});
}

bool PortalCatcher::Reaches(const Ignored& entry) const {
    Collider2D* c = entry.collider.Get();
    if (!entry.leaf || !c || !c->IsActiveAndEnabled()) return false;
    return !Physics2D::GetIgnoreLayerCollision(c->gameObject().Layer(), gameObject().Layer());
}

void PortalCatcher::DropGoneIgnoredLeaves() {
    std::erase_if(ignoredLeaves, [this](const Ignored& e) { return !Reaches(e); });
}

size_t PortalCatcher::IgnoredCount() {
    DropGoneIgnoredLeaves();
    return ignoredLeaves.size();
}

bool PortalCatcher::Ignores(const Leaf* leaf) {
    DropGoneIgnoredLeaves();
    return std::any_of(ignoredLeaves.begin(), ignoredLeaves.end(),
                       [leaf](const Ignored& e) { return e.leaf.Get() == leaf; });
}

KELO_REGISTER_TYPE(PortalCatcher);
