/*
 * Compares the camera's aspect with the design ratio of the SafeFrame on the same object. The
 * first frame may deactivate the whole object; after that, a periodic check turns the strip
 * renderers collected in OnCreate on or off.
 */
#include "Orbelin/SafeFrame/SafeFrameHacks.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/World.h"
#include "Engine/Reflection/TypeRegistry.h"
#include <cmath>

KELO_REGISTER_TYPE(SafeFrameHacks);

void SafeFrameHacks::OnCreate() {
    safeFrame.Reset(gameObject().GetComponent<Orbelin::SafeFrame::SafeFrame>());
    strips.clear();
    for (auto* r : gameObject().GetComponentsInChildren<Engine::SpriteRenderer>(true)) strips.emplace_back(r);
}

// Gives the design ratio in r and the camera's aspect in a; both may be read only after a true
// result. A camera found by searching is not stored in the SafeFrame.
bool SafeFrameHacks::Measure(float& r, float& a) const {
    auto* sf = safeFrame.Get();
    if (!sf || sf->projectAspectRatio.y == 0) return false;
    Engine::Camera* cam = sf->cameraTarget.Get();
    if (!cam) cam = gameObject().world().FindObjectOfType<Engine::Camera>();
    if (!cam) return false;
    a = cam->Aspect();
    if (!(a > 0)) return false;
    r = sf->projectAspectRatio.x / sf->projectAspectRatio.y;
    return true;
}

void SafeFrameHacks::OnFirstFrame() {
    float r, a;
    if (deactivateOnWidescreenMobiles && Measure(r, a) && a > r) {
        Engine::Log::Info("SafeFrameHacks: wide screen on a mobile device found; the safe frame is switched off.");
        gameObject().SetActive(false);
    }
}

void SafeFrameHacks::OnFrame() {
    if (Engine::Time::FrameCount() % revalidateEveryNthFrame == 0) Revalidate();
}

void SafeFrameHacks::Revalidate() {
    float r, a;
    if (!Measure(r, a)) return;
    // The tolerance absorbs pixel rounding: 1366 by 768 is 1.7786 against 1.7778 for 16:9, so the
    // strips are hidden.
    bool show = std::fabs(r - a) >= 0.001f;
    for (size_t i = 0; i < strips.size() && i < 4; ++i)
        if (auto* s = strips[i].Get()) s->SetEnabled(show);
}
