#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"

namespace Engine {

class GameObject;

/// Fades and switches a whole branch of UI: alpha multiplies down the hierarchy; a group that is not
/// interactable makes everything under it ignore clicks and typing but still catch the pointer;
/// one that does not block the pointer lets it pass to what lies below (or to the world).
class CanvasGroup : public Behaviour {
public:
    void Reflect(Archive& ar) override;

    float Alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a < 0 ? 0 : a > 1 ? 1 : a; }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool BlocksPointer() const { return blocksPointer_; }
    void SetBlocksPointer(bool v) { blocksPointer_ = v; }

    /// The combined effect of every enabled group at or above an object.
    static float EffectiveAlpha(const GameObject& go);
    static bool EffectiveInteractable(const GameObject& go);
    static bool EffectiveBlocksPointer(const GameObject& go);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksPointer_ = true;
};

} // namespace Engine
