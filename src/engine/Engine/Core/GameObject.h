#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Transform.h"
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine {

class World;

/// A scene object: a transform, a set of components, a tag, a physics layer and an active switch.
/// Objects are owned by the world; create them with World::CreateObject or by instantiation.
class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return *world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    /// Changing the layer re-filters this object's contacts at once.
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    /// Adds a component; its create and enable hooks run before this returns when the object is active.
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c), true);
        return raw;
    }
    /// Adds an already constructed component (used by the asset loader); hooks run when runHooks is set.
    Component* AttachComponent(std::unique_ptr<Component> c, bool runHooks);

    template <class T> T* GetComponent() const {
        if constexpr (std::is_same_v<T, Transform>) return const_cast<Transform*>(&transform_);
        for (auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get()); p && !c->State().destroying) return p;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get()); p && !c->State().destroying) out.push_back(p);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) {
        return FindInChildren<T>(transform_, includeInactive);
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        CollectInChildren<T>(transform_, includeInactive, out);
        return out;
    }
    template <class T> T* GetComponentInParent() {
        for (Transform* t = &transform_; t; t = t->Parent())
            if (auto* p = t->gameObject().GetComponent<T>()) return p;
        return nullptr;
    }
    Component* GetComponentByType(const std::string& typeName) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    /// Survives scene loads (roots only).
    bool Persistent() const { return persistent_; }
    bool PendingDestroy() const { return pendingDestroy_; }
    int SceneId() const { return sceneId_; }

    // Internal, used by the world, the asset loader and transforms.
    bool Constructing() const { return constructing_; }
    void SetConstructing(bool c) { constructing_ = c; }
    void OnHierarchyChanged(bool wasActiveInHierarchy);
    void RemoveDestroyedComponents();

private:
    friend class World;
    template <class T> static T* FindInChildren(Transform& t, bool includeInactive) {
        if (!includeInactive && !t.gameObject().ActiveInHierarchy()) return nullptr;
        if (auto* p = t.gameObject().GetComponent<T>()) return p;
        for (auto* c : t.Children())
            if (auto* p = FindInChildren<T>(*c, includeInactive)) return p;
        return nullptr;
    }
    template <class T> static void CollectInChildren(Transform& t, bool includeInactive, std::vector<T*>& out) {
        if (!includeInactive && !t.gameObject().ActiveInHierarchy()) return;
        for (auto* p : t.gameObject().GetComponents<T>()) out.push_back(p);
        for (auto* c : t.Children()) CollectInChildren<T>(*c, includeInactive, out);
    }
    void RefreshActive();

    World* world_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool persistent_ = false;
    bool pendingDestroy_ = false;
    bool constructing_ = false; // being built by the loader: hooks wait for the whole hierarchy
    int sceneId_ = 0;
};

} // namespace Engine
