/*
 * Keeps an object's active state in step with its parents and children, and tells the world when
 * that state, the layer or the component list changes. SetActive and hierarchy changes meet in
 * OnHierarchyChanged, which compares the subtree before and after a recompute. While the object is
 * under construction, flags are still updated but the active and layer notifications are held
 * back.
 */
#include "Engine/Core/GameObject.h"
#include "Engine/Core/World.h"
#include <algorithm>

namespace Engine {

// The transform is a member that does not pass through AttachComponent, so its back pointer, name
// and created flag are set here.
GameObject::GameObject(World& world, std::string name) : world_(&world) {
    SetName(std::move(name));
    transform_.gameObject_ = this;
    transform_.SetName(Name());
    transform_.state_.created = true;
}

// Runs before the members are destroyed, so handles to this object already read empty while its
// components are torn down; the base destructor would do it only afterwards.
GameObject::~GameObject() { MarkDead(); }

void GameObject::SetLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    if (!constructing_) world_->OnLayerChanged(*this);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (constructing_) {
        RefreshActive();
        return;
    }
    bool was = activeInHierarchy_;
    OnHierarchyChanged(was);
}

// Reads the parent's cached flag, so the parent must be up to date first; the recursion goes
// top-down for that reason.
void GameObject::RefreshActive() {
    Transform* p = transform_.Parent();
    activeInHierarchy_ = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    for (auto* c : transform_.Children()) c->gameObject().RefreshActive();
}

namespace {
void CollectChanged(GameObject& go, std::vector<std::pair<GameObject*, bool>>& before) {
    before.push_back({&go, go.ActiveInHierarchy()});
    for (auto* c : go.transform().Children()) CollectChanged(c->gameObject(), before);
}
} // namespace

void GameObject::OnHierarchyChanged(bool wasActiveInHierarchy) {
    // Remember the old state of the whole subtree, recompute, then run hooks where it changed.
    std::vector<std::pair<GameObject*, bool>> before;
    CollectChanged(*this, before);
    // The caller supplies the root's old state, which replaces the one just collected.
    before[0].second = wasActiveInHierarchy;
    RefreshActive();
    if (constructing_) return;
    bool nowActive = activeInHierarchy_;
    if (nowActive == wasActiveInHierarchy) {
        // Children may still differ (their own flags); handled below.
    }
    std::vector<GameObject*> activated;
    for (auto& [go, was] : before) {
        // An object awaiting destruction gets no activation notice, but a deactivation is still
        // reported.
        if (go->pendingDestroy_ && go->activeInHierarchy_) continue;
        if (was != go->activeInHierarchy_) {
            if (go->activeInHierarchy_)
                activated.push_back(go);
            else
                world_->OnActiveChanged(*go, false);
        }
    }
    // Activations wait until every deactivation in the subtree has been reported, and run parents
    // before children.
    if (!activated.empty()) {
        for (auto* go : activated) world_->OnActiveChanged(*go, true);
    }
}

// Takes ownership. The back pointer, name and list entry are in place before the world is told, so
// hooks can already find the component through its object.
Component* GameObject::AttachComponent(std::unique_ptr<Component> c, bool runHooks) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->SetName(Name());
    components_.push_back(std::move(c));
    world_->OnComponentAttached(raw, runHooks && !constructing_);
    return raw;
}

// Matches the exact type name, unlike GetComponent<T>, which also accepts derived types. The
// transform is not in components_ and needs its own case.
Component* GameObject::GetComponentByType(const std::string& typeName) const {
    if (typeName == "Transform") return const_cast<Transform*>(&transform_);
    for (auto& c : components_)
        if (!c->State().destroying && c->TypeName() == typeName) return c.get();
    return nullptr;
}

// Goes by the liveness token, not the destroying flag: a component marked destroying stays in the
// list until it is dead.
void GameObject::RemoveDestroyedComponents() {
    components_.erase(std::remove_if(components_.begin(), components_.end(),
                                     [](const std::unique_ptr<Component>& c) { return !c->Alive(); }),
                      components_.end());
}

} // namespace Engine
