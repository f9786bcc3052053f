#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Quaternion.h"
#include "Engine/Core/Vec3.h"
#include <vector>

namespace Engine {

/// Position, rotation and scale in a hierarchy. Every game object has exactly one.
class Transform final : public Component {
public:
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(Quaternion::Euler(deg)); }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);

    Vec3 Position() const;
    void SetPosition(Vec3 p);
    Quaternion Rotation() const;
    void SetRotation(Quaternion q);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 deg) { SetRotation(Quaternion::Euler(deg)); }
    /// Scale in world space (product of the chain; no skew).
    Vec3 LossyScale() const;

    Vec3 Right() const { return Rotation() * Vec3{1, 0, 0}; }
    Vec3 Up() const { return Rotation() * Vec3{0, 1, 0}; }
    Vec3 Forward() const { return Rotation() * Vec3{0, 0, 1}; }
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    void Translate(Vec3 delta) { SetPosition(Position() + delta); }
    /// Rotate by Euler degrees in self space (default) or world space.
    void Rotate(Vec3 eulerDeg, bool worldSpace = false);

    Transform* Parent() const { return parent_; }
    /// Reparents; with worldPositionStays the world pose is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    int SiblingIndex() const;
    Transform* Find(const std::string& childName) const;
    bool IsChildOf(const Transform* other) const;
    Transform* Root();

    /// Increments on every change of this transform's world pose (own or a parent's).
    uint32_t Version() const { return version_; }

private:
    friend class GameObject;
    friend class World;
    void Invalidate();
    void UpdateCache() const;

    Vec3 localPosition_{};
    Quaternion localRotation_{};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint32_t version_ = 1;
    mutable bool dirty_ = true;
    mutable Vec3 worldPosition_{};
    mutable Quaternion worldRotation_{};
    mutable Vec3 worldScale_{1, 1, 1};
};

} // namespace Engine
