#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Sequences/Sequence.h"

/// The small "saved" badge shown after each successful save. It keeps itself in the camera's
/// top-left corner and fades all sprites and texts below it as one group.
class SaveIndicator : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnLateFrame() override;

    float Alpha() const { return alpha_; }
    void SetAlpha(float a);

    float lifeTime = 1.2f;
    Engine::Handle<Engine::Transform> background;
    Engine::Handle<Engine::Transform> label;
    Engine::Vec2 initialOffset{-4, 0};
    float bgInDuration = 0.35f;
    float labelInDelay = 0.1f;
    float labelInDuration = 0.35f;
    /// Where the badge sits, in viewport units from the top-left corner of the main camera's view.
    Engine::Vec2 viewportAnchor{0.12f, 0.1f};

private:
    Engine::Sequence Run();
    float alpha_ = 1;
};
