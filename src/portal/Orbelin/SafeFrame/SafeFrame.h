#pragma once
#include "Engine/Core/Color.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/Camera.h"
#include "Orbelin/SafeFrame/Strip.h"
#include <map>

namespace Orbelin::SafeFrame {

/// Keeps the picture in the design aspect ratio: measures the camera's view, computes the largest
/// rectangle of that ratio inside it and covers the rest with four strips. Sizes in world units.
class SafeFrame : public Engine::Behaviour {
public:
    enum class Aspect : int { NotDetectedYet = 0, CameraEquals = 1, CameraIsWider = 2, CameraIsNarrower = 3 };
    static constexpr const char* version = "2.0";

    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override { InitStrips(); }
    void OnFirstFrame() override { DetectAspectChange(); }
    void OnFrame() override { DetectAspectChange(); }

    void InitStrips();
    /// Without a camera, or with a view of no size, the measurements stay as they were.
    void DetectAspectChange();

    Engine::Vec2 CameraDimensions() const { return cameraDimensions_; }
    void SetCameraDimensions(Engine::Vec2 v) { cameraDimensions_ = v; }
    Engine::Vec2 SafeFrameDimensions() const { return safeFrameDimensions_; }
    void SetSafeFrameDimensions(Engine::Vec2 v) { safeFrameDimensions_ = v; }
    float Scale() const { return cameraDimensions_.y != 0 ? safeFrameDimensions_.y / cameraDimensions_.y : 0.f; }
    Strip* TopStrip() const;
    Aspect GetAspect() const { return aspect; }

    Engine::Vec2 projectAspectRatio{16, 9};
    Engine::Handle<Engine::Camera> cameraTarget;
    Engine::Color stripsColorPlay{0, 0, 0, 1};
    Engine::Color gizmosColorEditor{1, 0, 0, 1};
    bool stripsVisiblePlay = true;
    bool gizmosVisibleEditor = false;
    std::map<Strip::Location, Engine::Handle<Strip>> strip;
    Aspect aspect = Aspect::NotDetectedYet;

private:
    Engine::Vec2 cameraDimensions_{0, 0};
    Engine::Vec2 safeFrameDimensions_{0, 0};
};

} // namespace Orbelin::SafeFrame
