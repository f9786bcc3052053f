/*
 * Finds the leaves within a circle around the object and starts each one burning, returning how
 * many different leaves it lit.
 */
#include "Game/Leaf/LeafIncinerator.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Game/Leaf/Leaf.h"
#include <algorithm>
#include <vector>

using namespace Engine;

void LeafIncinerator::Reflect(Archive& ar) {
    ar("radius", radius);
    ar("layerMask", layerMask);
    ar("forceUpWhileBurning", forceUpWhileBurning);
}

int LeafIncinerator::BurnContent() {
    Vec3 p = transform().Position();
    std::vector<Leaf*> burned;
    // The search uses the x and y of the object's current position, so it burns where the object
    // is at the time of the call.
    for (Collider2D* c : Physics2D::OverlapCircleAll({p.x, p.y}, radius, layerMask)) {
        if (!c->CompareTag("Leaf")) continue;
        Leaf* leaf = c->gameObject().GetComponent<Leaf>();
        // A leaf with several colliders burns once.
        if (!leaf || std::find(burned.begin(), burned.end(), leaf) != burned.end()) continue;
        burned.push_back(leaf);
        // Each call starts its own burn sequence, which is why a repeated leaf has to be filtered
        // out above.
        leaf->BurnAndRespawn(forceUpWhileBurning);
    }
    return static_cast<int>(burned.size());
}
