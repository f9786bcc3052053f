/*
 * Stores each pose relative to the parent and works out the world pose only when asked. Setters
 * change local values and call Invalidate, which marks the whole subtree dirty; the world getters
 * call UpdateCache, which refreshes the ancestors first. World setters convert back to local
 * values through the parent.
 */
#include "Engine/Core/Transform.h"
#include "Engine/Core/GameObject.h"
#include <algorithm>
#include <cmath>

namespace Engine {

void Transform::Invalidate() {
    dirty_ = true;
    ++version_;
    // Goes on into children that are already dirty, because their version must rise on each change
    // too.
    for (auto* c : children_) c->Invalidate();
}

void Transform::UpdateCache() const {
    if (!dirty_) return;
    if (parent_) {
        // The parent's cached values are read directly below, so they have to be current first.
        parent_->UpdateCache();
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = Vec3::Scale(parent_->worldScale_, localScale_);
        // The offset is scaled, then turned, then moved: under a parent at x = 10 with scale 2 and
        // no rotation, local x = 3 lands at 16.
        worldPosition_ =
            parent_->worldPosition_ + parent_->worldRotation_ * Vec3::Scale(parent_->worldScale_, localPosition_);
    } else {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldPosition_ = localPosition_;
    }
    dirty_ = false;
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Invalidate();
}
void Transform::SetLocalRotation(Quaternion q) {
    // Inverse() only flips signs, which is a true inverse just for unit length, so drift is
    // removed here.
    localRotation_ = q.Normalized();
    Invalidate();
}
void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    Invalidate();
}

Vec3 Transform::Position() const {
    UpdateCache();
    return worldPosition_;
}
Quaternion Transform::Rotation() const {
    UpdateCache();
    return worldRotation_;
}
Vec3 Transform::LossyScale() const {
    UpdateCache();
    return worldScale_;
}

namespace {
// A flattened axis gives 0 instead of infinity, so inverse transforms stay finite under a zero
// scale.
float SafeInv(float v) { return std::fabs(v) < 1e-12f ? 0.f : 1.f / v; }
} // namespace

void Transform::SetPosition(Vec3 p) {
    if (parent_) {
        SetLocalPosition(parent_->InverseTransformPoint(p));
    } else {
        SetLocalPosition(p);
    }
}

void Transform::SetRotation(Quaternion q) {
    if (parent_) {
        // Solves parent * local = q for local; the order matters because quaternion products do
        // not commute.
        SetLocalRotation(parent_->Rotation().Inverse() * q);
    } else {
        SetLocalRotation(q);
    }
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    UpdateCache();
    return worldPosition_ + worldRotation_ * Vec3::Scale(worldScale_, local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    UpdateCache();
    Vec3 d = worldRotation_.Inverse() * (world - worldPosition_);
    return {d.x * SafeInv(worldScale_.x), d.y * SafeInv(worldScale_.y), d.z * SafeInv(worldScale_.z)};
}

void Transform::Rotate(Vec3 eulerDeg, bool worldSpace) {
    Quaternion r = Quaternion::Euler(eulerDeg);
    if (worldSpace)
        SetRotation(r * Rotation());
    else
        SetLocalRotation(localRotation_ * r);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(this)) return; // no cycles
    // The world pose has to be read before the links change, as it depends on the old parent.
    Vec3 wp = Position();
    Quaternion wr = Rotation();
    Vec3 ws = LossyScale();
    if (parent_) {
        auto& v = parent_->children_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    bool wasActive = gameObject().ActiveInHierarchy();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        if (parent_) {
            // Fields are written directly so the subtree is invalidated once, at the end.
            localRotation_ = (parent_->Rotation().Inverse() * wr).Normalized();
            Vec3 ps = parent_->LossyScale();
            localScale_ = {ws.x * SafeInv(ps.x), ws.y * SafeInv(ps.y), ws.z * SafeInv(ps.z)};
            localPosition_ = parent_->InverseTransformPoint(wp);
        } else {
            localRotation_ = wr;
            localScale_ = ws;
            localPosition_ = wp;
        }
    }
    Invalidate();
    gameObject().OnHierarchyChanged(wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::SiblingIndex() const {
    if (!parent_) return 0;
    auto& v = parent_->children_;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

// Looks at direct children only and returns the first match, or null.
Transform* Transform::Find(const std::string& childName) const {
    for (auto* c : children_)
        if (c->gameObject().Name() == childName) return c;
    return nullptr;
}

// Counts a transform as a child of itself; null gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

} // namespace Engine
