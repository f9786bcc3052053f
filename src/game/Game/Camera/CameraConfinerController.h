#pragma once
#include "Engine/CameraRig/BoxConfiner.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Reflection/Archive.h"
#include "Orbelin/SafeFrame/SafeFrame.h"

/// Grows the camera's bounding box by the safe frame's top and bottom strips on screens narrower
/// than the design ratio, so the camera can still reach the level's edges behind the strips.
class CameraConfinerController : public Engine::Behaviour {
public:
    static constexpr int recalculateEveryNthFrame = 15;

    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnFirstFrame() override { Revalidate(); }
    void OnFrame() override;

    /// Does nothing while the safe frame's dimensions are those of the last recalculation.
    void RecalculateConfinerHeight();
    /// The box becomes the authored size plus a strip's height above and below.
    void AddExtraGaps(float safeFrameHorizontalStripHeight);
    void ResetExtraGaps();

    Engine::Handle<Engine::BoxCollider2D> col;
    Engine::Handle<Orbelin::SafeFrame::SafeFrame> safeFrame;
    Engine::Handle<Engine::BoxConfiner> confiner;
    Engine::Vec2 initialColSize{0, 0};
    Engine::Vec2 lastSafeFrameDimensions{0, 0};

private:
    void Revalidate();
};
