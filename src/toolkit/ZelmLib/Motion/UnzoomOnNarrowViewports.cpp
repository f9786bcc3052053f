/*
 * Enlarges an orthographic camera's view when the viewport is narrower than 16:9, so that the
 * visible width is preserved. Creation stores the authored size, from which later rescales are
 * computed, so repeated calls do not accumulate.
 */
#include "ZelmLib/Motion/UnzoomOnNarrowViewports.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Reflection/TypeRegistry.h"
#include <cmath>

namespace ZelmLib::Motion {
using namespace Engine;

void UnzoomOnNarrowViewports::Reflect(Archive& ar) {
    ar("initialRescale", initialRescale);
    ar("recalculateEveryNthFrame", recalculateEveryNthFrame);
}

void UnzoomOnNarrowViewports::OnCreate() {
    attachedCamera = gameObject().GetComponent<Camera>();
    if (attachedCamera) initialOrthographicSize = attachedCamera->OrthographicSize();
    frameCounter = recalculateEveryNthFrame;
    if (initialRescale == InitialRescale::OnCreation) Rescale();
}

void UnzoomOnNarrowViewports::OnFirstFrame() {
    if (initialRescale == InitialRescale::OnFirstFrame) Rescale();
}

void UnzoomOnNarrowViewports::OnFrame() {
    // The old value is compared, so a setting of 15 rescales on the 15th call, and 1 or less on
    // every call.
    if (frameCounter-- <= 1) {
        Rescale();
        frameCounter = recalculateEveryNthFrame;
    }
}

bool UnzoomOnNarrowViewports::IsCameraWider() const {
    return attachedCamera && attachedCamera->Aspect() > defaultAspect;
}

void UnzoomOnNarrowViewports::Rescale() {
    if (!attachedCamera) return;
    float aspect = attachedCamera->Aspect();
    // The negated test also catches NaN, which fails any comparison with zero.
    if (!(aspect > 0) || !std::isfinite(aspect)) return; // no view yet
    if (IsCameraWider()) {
        if (attachedCamera->OrthographicSize() != initialOrthographicSize)
            attachedCamera->SetOrthographicSize(initialOrthographicSize);
    } else {
        // Keeps size times aspect constant: at 4:3 the factor is 1.333, so a size of 5 becomes
        // about 6.67.
        attachedCamera->SetOrthographicSize(defaultAspect / aspect * initialOrthographicSize);
    }
}

KELO_REGISTER_TYPE_AS(UnzoomOnNarrowViewports, "UnzoomOnNarrowViewports")
    .Op("Rescale", &UnzoomOnNarrowViewports::Rescale);
} // namespace ZelmLib::Motion
