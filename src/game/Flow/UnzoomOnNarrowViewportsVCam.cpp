/*
 * Enlarges an orthographic lens on screens narrower than defaultAspect. OnCreate stores the lens's
 * starting size, and Rescale works from that base instead of the current size, so repeated calls
 * do not add up. It runs at the moment initialRescale selects and then again every few frames.
 */
#include "Flow/UnzoomOnNarrowViewportsVCam.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Reflection/TypeRegistry.h"
#include <cmath>

KELO_REGISTER_TYPE(UnzoomOnNarrowViewportsVCam).Op("Rescale", &UnzoomOnNarrowViewportsVCam::Rescale);

void UnzoomOnNarrowViewportsVCam::OnCreate() {
    if (!virtualCamera) virtualCamera.Reset(gameObject().GetComponent<Engine::VirtualCamera>());
    if (virtualCamera) initialOrthographicSize = virtualCamera->LensOrthographicSize();
    frameCounter = recalculateEveryNthFrame;
    if (initialRescale == InitialRescale::OnCreation) Rescale();
}

void UnzoomOnNarrowViewportsVCam::OnFirstFrame() { StartSequence(FirstFrames()); }

Engine::Sequence UnzoomOnNarrowViewportsVCam::FirstFrames() {
    if (initialRescale == InitialRescale::OnFirstFrame) Rescale();
    co_await Engine::NextFrame{};
    if (initialRescale == InitialRescale::OneFrameLater) Rescale();
}

void UnzoomOnNarrowViewportsVCam::OnFrame() {
    // With 15 the counter reaches 0 on the fifteenth frame; a setting of 1 or less rescales on
    // every frame.
    if (--frameCounter <= 0) {
        Rescale();
        frameCounter = recalculateEveryNthFrame;
    }
}

void UnzoomOnNarrowViewportsVCam::Rescale() {
    if (!virtualCamera) return;
    float aspect = virtualCamera->LensAspect();
    // A minimised window reports no aspect: keep the lens as it is.
    if (!(aspect > 0) || !std::isfinite(aspect)) return;
    if (aspect > defaultAspect) {
        if (virtualCamera->LensOrthographicSize() != initialOrthographicSize)
            virtualCamera->SetLensOrthographicSize(initialOrthographicSize);
        // Forget the last narrow ratio, so returning to the same narrow screen rescales again.
        lastScaleRatio = -1;
        return;
    }
    // Visible width is twice the size times the aspect. At 4:3 the ratio is 1.333, so size 5
    // becomes 6.67 and the width stays 17.78.
    float ratio = defaultAspect / aspect;
    if (ratio != lastScaleRatio) {
        lastScaleRatio = ratio;
        virtualCamera->SetLensOrthographicSize(ratio * initialOrthographicSize);
    }
}
