/*
 * Fits a rectangle of the design ratio into the camera's view and lays strips along its edges.
 * InitStrips must run before the first measurement, because it fills the map from location to
 * strip that DetectAspectChange places from. The measurement is repeated every frame, so a resized
 * view is followed without any notification.
 */
#include "Orbelin/SafeFrame/SafeFrame.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(Orbelin::SafeFrame::SafeFrame, "SafeFrame")
    .Op("DetectAspectChange", &Orbelin::SafeFrame::SafeFrame::DetectAspectChange);

namespace Orbelin::SafeFrame {

void SafeFrame::Reflect(Engine::Archive& ar) {
    ar("projectAspectRatio", projectAspectRatio);
    ar("cameraTarget", cameraTarget);
    ar("stripsColorPlay", stripsColorPlay);
    ar("gizmosColorEditor", gizmosColorEditor);
    ar("stripsVisiblePlay", stripsVisiblePlay);
    ar("gizmosVisibleEditor", gizmosVisibleEditor);
}

void SafeFrame::InitStrips() {
    strip.clear();
    for (auto* s : gameObject().GetComponentsInChildren<Strip>(true)) {
        // A second strip at the same location replaces the first in the map; both are coloured,
        // but only the later one is placed.
        if (strip.count(s->location))
            Engine::Log::Warning("SafeFrame: strip location used twice on " + gameObject().Name());
        strip[s->location].Reset(s);
        s->SetColor(stripsColorPlay);
        s->SetVisible(stripsVisiblePlay);
    }
}

Strip* SafeFrame::TopStrip() const {
    auto it = strip.find(Strip::Location::Top);
    return it == strip.end() ? nullptr : it->second.Get();
}

void SafeFrame::DetectAspectChange() {
    if (!cameraTarget) cameraTarget.Reset(gameObject().world().FindObjectOfType<Engine::Camera>());
    Engine::Camera* cam = cameraTarget.Get();
    if (!cam) return;
    float a = cam->Aspect();
    float s = cam->OrthographicSize();
    // Written as !(x > 0) so that NaN is refused along with zero and negative values.
    if (!(a > 0) || !(s > 0) || projectAspectRatio.y == 0) return;

    float r = projectAspectRatio.x / projectAspectRatio.y;
    aspect = a == r ? Aspect::CameraEquals : (r > a ? Aspect::CameraIsNarrower : Aspect::CameraIsWider);
    // The orthographic size is half the view's height. Size 6 at aspect 4:3 gives a view of 16 by
    // 12; 16:9 is the larger ratio, so the full width is kept and the safe frame becomes 16 by 9.
    cameraDimensions_ = {2 * s * a, 2 * s};
    switch (aspect) {
    case Aspect::CameraIsNarrower:
        safeFrameDimensions_ = {cameraDimensions_.x, cameraDimensions_.x / projectAspectRatio.x * projectAspectRatio.y};
        break;
    case Aspect::CameraIsWider:
        safeFrameDimensions_ = {cameraDimensions_.y / projectAspectRatio.y * projectAspectRatio.x, cameraDimensions_.y};
        break;
    case Aspect::CameraEquals: safeFrameDimensions_ = cameraDimensions_; break;
    case Aspect::NotDetectedYet: break;
    }

    float W = safeFrameDimensions_.x, H = safeFrameDimensions_.y, CW = cameraDimensions_.x, CH = cameraDimensions_.y;
    auto place = [this](Strip::Location l, Engine::Vec3 pos, Engine::Vec3 scale) {
        auto it = strip.find(l);
        if (it == strip.end() || !it->second) return;
        it->second->transform().SetLocalPosition(pos);
        it->second->transform().SetLocalScale(scale);
    };
    // In that example the top strip is scaled to 16 by 1.5 and put at y = 4.5, the safe frame's
    // edge. The side strips carry their length in x as well, which suits sprites turned a quarter;
    // rotation is not set here.
    Engine::Vec3 horizontal{W, (CH - H) / 2, 1};
    Engine::Vec3 vertical{H, (CW - W) / 2, 1};
    place(Strip::Location::Top, {0, H / 2, 0}, horizontal);
    place(Strip::Location::Bottom, {0, -H / 2, 0}, horizontal);
    place(Strip::Location::Left, {-W / 2, 0, 0}, vertical);
    place(Strip::Location::Right, {W / 2, 0, 0}, vertical);
}

} // namespace Orbelin::SafeFrame
