#pragma once
#include "Engine/Core/Handle.h"
#include "Engine/Physics2D/Collider2D.h"
#include <vector>

class Leaf;

/// The leaves currently inside an air trigger, kept from its trigger begin and end contacts.
/// Entries whose leaf was destroyed read as gone and are dropped.
class LeafContents {
public:
    /// On begin: a collider tagged "Leaf" whose object has a Leaf.
    void OnEnter(Engine::Collider2D& other);
    /// On end: any collider whose object has a Leaf.
    void OnExit(Engine::Collider2D& other);
    /// The live leaves, in entry order.
    const std::vector<Leaf*>& Live();
    size_t Count() { return Live().size(); }
    bool Contains(const Leaf* leaf);

private:
    std::vector<Engine::Handle<Leaf>> entries_;
    std::vector<Leaf*> live_;
};
