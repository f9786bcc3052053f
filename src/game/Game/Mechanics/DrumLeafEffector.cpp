/*
 * Tracks which leaves overlap the drum's trigger and tosses them on request. Begin and end
 * contacts edit the handle list leaves_. Leaves() prunes that list and copies the survivors into
 * live_, and LaunchLayingLeaves reads its targets from there, so the raw pointers it uses have
 * just been checked.
 */
#include "Game/Mechanics/DrumLeafEffector.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Random.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Flow/PlayerApp.h"
#include "Game/Leaf/Leaf.h"
#include "Game/Leaf/LeafDynamics.h"
#include <algorithm>

using namespace Engine;

void DrumLeafEffector::Reflect(Archive& ar) {
    ar("launchImpulse", launchImpulse);
    ar("launchVariability", launchVariability);
}

void DrumLeafEffector::OnTriggerBegin(Collider2D& other) {
    if (!other.gameObject().CompareTag(PlayerApp::Tags::Leaf)) return;
    Leaf* leaf = other.gameObject().GetComponent<Leaf>();
    if (!leaf) return;
    // A leaf already listed is not added again, so one launch gives it one impulse.
    for (auto& h : leaves_)
        if (h.Get() == leaf) return;
    leaves_.emplace_back(leaf);
}

void DrumLeafEffector::OnTriggerEnd(Collider2D& other) {
    Leaf* leaf = other.gameObject().GetComponent<Leaf>();
    if (!leaf) return;
    std::erase_if(leaves_, [leaf](const Handle<Leaf>& h) { return h.Get() == leaf; });
}

bool DrumLeafEffector::StillInside(Leaf* leaf) const {
    // LaunchLayingLeaves dereferences Dynamics() and Rigidbody() without checks; it relies on this
    // test having dropped leaves that lack either.
    Rigidbody2D* rb = leaf->Dynamics() ? leaf->Dynamics()->Rigidbody() : nullptr;
    if (!rb || !rb->Simulated()) return false;
    GameObject& go = leaf->gameObject();
    if (go.PendingDestroy()) return false;
    if (Physics2D::GetIgnoreLayerCollision(go.Layer(), gameObject().Layer())) return false;
    auto* col = go.GetComponent<Collider2D>();
    return col && col->IsActiveAndEnabled() && !col->State().destroying;
}

const std::vector<Leaf*>& DrumLeafEffector::Leaves() {
    // The empty-handle test must come first, because StillInside dereferences its argument.
    std::erase_if(leaves_, [this](const Handle<Leaf>& h) { return !h || !StillInside(h.Get()); });
    live_.clear();
    for (auto& h : leaves_) live_.push_back(h.Get());
    // The next call rewrites this vector, so callers should not keep the reference.
    return live_;
}

void DrumLeafEffector::LaunchLayingLeaves() {
    for (Leaf* leaf : Leaves()) {
        float x = Random::Range(-launchVariability, launchVariability);
        // With the defaults 1 and 0.75, y falls between 0.25 and 1.75 and x between -0.75 and
        // 0.75.
        float y = launchImpulse + Random::Range(-launchVariability, launchVariability);
        leaf->Dynamics()->Rigidbody()->AddForce({x, y}, ForceMode2D::Impulse);
    }
}

KELO_REGISTER_TYPE(DrumLeafEffector);
