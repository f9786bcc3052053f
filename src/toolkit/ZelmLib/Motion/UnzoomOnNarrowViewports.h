/*
 * Declares a camera behaviour that widens the view on narrow viewports and rechecks periodically.
 */
#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Core/Vec3.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/Camera.h"
namespace ZelmLib::Motion {

class UnzoomOnNarrowViewports : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    enum class InitialRescale { OnCreation = 0, OnFirstFrame = 1 };
    // The reference shape; wider viewports keep the original size.
    static constexpr float defaultAspect = 16.f / 9.f;
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void Rescale();
    bool IsCameraWider() const;

    Engine::Handle<Engine::Camera> attachedCamera;
    InitialRescale initialRescale = InitialRescale::OnCreation;
    // A resized viewport may therefore be noticed up to this many frames late.
    int recalculateEveryNthFrame = 15;

private:
    int frameCounter = 0;
    // Baseline from OnCreate; Rescale reads it and does not change it.
    float initialOrthographicSize = 0;
};

} // namespace ZelmLib::Motion
