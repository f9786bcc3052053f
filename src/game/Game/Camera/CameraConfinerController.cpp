/*
 * Keeps the height of the camera's bounding box in step with the safe frame as the screen's shape
 * changes. The first frame and every fifteenth frame number after it lead to Revalidate, which has
 * the safe frame detect its aspect before the box is recalculated. The size stored in OnCreate is
 * the base for every later change.
 */
#include "Game/Camera/CameraConfinerController.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE(CameraConfinerController)
    .Op("RecalculateConfinerHeight", &CameraConfinerController::RecalculateConfinerHeight)
    .Op("AddExtraGaps", &CameraConfinerController::AddExtraGaps)
    .Op("ResetExtraGaps", &CameraConfinerController::ResetExtraGaps);

void CameraConfinerController::Reflect(Engine::Archive& ar) {
    ar("col", col);
    ar("safeFrame", safeFrame);
    ar("confiner", confiner);
}

void CameraConfinerController::OnCreate() {
    // The size must be taken before the first recalculation, since both gap methods start from it.
    if (!col) col.Reset(gameObject().GetComponent<Engine::BoxCollider2D>());
    if (col) initialColSize = col->Size();
}

void CameraConfinerController::OnFrame() {
    if (Engine::Time::FrameCount() % recalculateEveryNthFrame == 0) Revalidate();
}

void CameraConfinerController::Revalidate() {
    // Without a safe frame there is nothing to measure; the box keeps its authored size.
    if (!safeFrame) return;
    safeFrame->DetectAspectChange();
    RecalculateConfinerHeight();
}

void CameraConfinerController::RecalculateConfinerHeight() {
    if (!safeFrame) return;
    Engine::Vec2 dimensions = safeFrame->SafeFrameDimensions();
    // Unchanged dimensions end the work here, which spares the confiner a cache rebuild on each
    // check.
    if (dimensions == lastSafeFrameDimensions) return;
    auto* top = safeFrame->TopStrip();
    if (safeFrame->GetAspect() == Orbelin::SafeFrame::SafeFrame::Aspect::CameraIsNarrower && top) {
        // The strip's vertical scale serves as its height.
        float h = top->transform().LocalScale().y;
        Engine::Log::Info("SafeFrameStrip Vertical scale = " + Engine::TextForm::Of(h));
        AddExtraGaps(h);
    } else {
        ResetExtraGaps();
    }
    // The confiner's cache is dropped only after the box has its new size, so it is not rebuilt
    // from the old one.
    if (confiner) {
        confiner->InvalidateCache();
        Engine::Log::Info("CameraConfinerController: the confiner's cache was rebuilt.");
    }
    lastSafeFrameDimensions = dimensions;
}

void CameraConfinerController::AddExtraGaps(float safeFrameHorizontalStripHeight) {
    // Counted from the stored size, so repeated calls do not add up: a height of 10 with strips of
    // 1.5 gives 13 each time.
    if (col) col->SetSize({initialColSize.x, initialColSize.y + 2 * safeFrameHorizontalStripHeight});
}

void CameraConfinerController::ResetExtraGaps() {
    if (col) col->SetSize(initialColSize);
}
