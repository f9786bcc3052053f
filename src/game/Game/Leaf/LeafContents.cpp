/*
 * Keeps a list of the leaves in a trigger, fed by its contacts, and hands out the live ones.
 */
#include "Game/Leaf/LeafContents.h"
#include "Engine/Core/GameObject.h"
#include "Flow/PlayerApp.h"
#include "Game/Leaf/Leaf.h"
#include <algorithm>

using namespace Engine;

void LeafContents::OnEnter(Collider2D& other) {
    if (!other.gameObject().CompareTag(PlayerApp::Tags::Leaf)) return;
    Leaf* leaf = other.gameObject().GetComponent<Leaf>();
    // A second collider of the same leaf adds no second entry.
    if (!leaf || Contains(leaf)) return;
    entries_.emplace_back(leaf);
}

void LeafContents::OnExit(Collider2D& other) {
    // The tag is not checked here, so a leaf whose tag changed inside is still removed.
    Leaf* leaf = other.gameObject().GetComponent<Leaf>();
    if (!leaf) return;
    std::erase_if(entries_, [leaf](const Handle<Leaf>& h) { return h.Get() == leaf || !h; });
}

const std::vector<Leaf*>& LeafContents::Live() {
    std::erase_if(entries_, [](const Handle<Leaf>& h) { return !h; });
    // The returned list is a reused buffer: the next call to Live or Count rewrites it, so callers
    // should not hold on to it.
    live_.clear();
    for (auto& h : entries_) live_.push_back(h.Get());
    return live_;
}

bool LeafContents::Contains(const Leaf* leaf) {
    for (auto& h : entries_)
        if (h.Get() == leaf) return true;
    return false;
}
