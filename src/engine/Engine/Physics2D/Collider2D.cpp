/*
 * Holds the settings the collider shapes share and links them to the physics world. Enabling
 * registers the collider, disabling unregisters it, and a setting changed in between only marks it
 * dirty, so its fixtures are replaced later and not inside the setter. The queries read the
 * fixtures that exist now, so they answer for the last built state.
 */
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/World.h"
#include "Engine/Physics2D/PhysicsWorld2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include <algorithm>
#include <box2d/box2d.h>

namespace Engine {

void Collider2D::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    GeometryChanged();
}

void Collider2D::SetOffset(Vec2 offset) {
    if (offset == offset_) return;
    offset_ = offset;
    GeometryChanged();
}

void Collider2D::SetDensity(float density) {
    if (density == density_) return;
    density_ = density;
    GeometryChanged();
}

// There is no equality test here: setting the same material again still asks for a rebuild, which
// also picks up values edited inside the material.
void Collider2D::SetSharedMaterial(PhysicsMaterial2D* material) {
    material_.Set(material);
    GeometryChanged();
}

void Collider2D::GeometryChanged() {
    // Before registration a change is only stored; registering marks the collider dirty, so the
    // first build reads it.
    if (system_ && registered_) system_->MarkDirty(*this);
}

bool Collider2D::OverlapPoint(Vec2 point) const {
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint({point.x, point.y})) return true;
    return false;
}

void Collider2D::Bounds(Vec2& min, Vec2& max) const {
    min = max = {};
    bool any = false;
    for (b2Fixture* f : fixtures_) {
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB box;
            // The box comes from the body's pose, not the Transform's, so a move not yet synced
            // does not show.
            f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), i);
            if (!any) {
                min = {box.lowerBound.x, box.lowerBound.y};
                max = {box.upperBound.x, box.upperBound.y};
                any = true;
            } else {
                min = {std::min(min.x, box.lowerBound.x), std::min(min.y, box.lowerBound.y)};
                max = {std::max(max.x, box.upperBound.x), std::max(max.y, box.upperBound.y)};
            }
        }
    }
}

std::vector<Collider2D*> Collider2D::TouchingColliders() const {
    return system_ ? system_->TouchingColliders(*this) : std::vector<Collider2D*>{};
}

bool Collider2D::IsTouching(const Collider2D& other) const { return system_ && system_->IsTouching(*this, other); }

void Collider2D::Reflect(Archive& ar) {
    ar("isTrigger", isTrigger_);
    ar("offset", offset_);
    ar("density", density_);
    ar("material", material_);
    if (ar.Reading()) GeometryChanged();
}

void Collider2D::OnEnable() { gameObject().world().System<PhysicsWorld2D>().Register(*this); }

void Collider2D::OnDisable() {
    // A null system_ means there is nothing to unregister from.
    if (system_) system_->Unregister(*this);
}

} // namespace Engine
