/*
 * Holds the settings and running state of a lens correction that is checked again at intervals, so
 * a resized window is followed too.
 */
#pragma once
#include "Engine/CameraRig/VirtualCamera.h"
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Sequences/Sequence.h"

/// Keeps a level's view at least as wide as a 16:9 screen's by growing the lens on narrower screens.
class UnzoomOnNarrowViewportsVCam : public Engine::Behaviour {
public:
    enum class InitialRescale : int { OnCreation = 0, OnFirstFrame = 1, OneFrameLater = 2 };
    static constexpr float defaultAspect = 16.f / 9.f;

    // Just the three settings are exposed; the counter, base size and last ratio are worked out at
    // run time.
    void Reflect(Engine::Archive& ar) override {
        ar("virtualCamera", virtualCamera);
        ar("initialRescale", initialRescale);
        ar("recalculateEveryNthFrame", recalculateEveryNthFrame);
    }
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void Rescale();

    Engine::Handle<Engine::VirtualCamera> virtualCamera;
    InitialRescale initialRescale = InitialRescale::OnCreation;
    int recalculateEveryNthFrame = 15;
    int frameCounter = 0;
    float initialOrthographicSize = 0;
    // Ratios compared with this are at least 1, so -1 matches none and the next narrow check sets
    // the lens.
    float lastScaleRatio = -1;

private:
    Engine::Sequence FirstFrames();
};
