/*
 * Plays a set of sprites frame by frame on the object's sprite renderer, its UI image, or both.
 * Triggering shows a frame and loads its display time; the frame step counts that time down and
 * picks the next frame, in order or at random. All frame changes go through Show, which clamps the
 * index.
 */
#include "ZelmLib/Motion/SpriteSwitch.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/World.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/UI/Image.h"

namespace ZelmLib::Motion {
using namespace Engine;

// The first matching entry wins if a frame is listed twice.
float SpriteSwitch::FrameTimeOverrides::TimeOf(int frame, float fallback) const {
    for (auto& f : frameTimes)
        if (f.index == frame) return f.time;
    return fallback;
}

void SpriteSwitch::Reflect(Archive& ar) {
    ar("playOnAwake", playOnAwake);
    ar("withRandomFrame", withRandomFrame);
    ar("frameTime", frameTime);
    ar("randomStepThrough", randomStepThrough);
    ar("loop", loop);
    ar("destroyAtLoopEnd", destroyAtLoopEnd);
    ar("spriteSet", spriteSet);
    ar("frameTimeOverrides", frameTimeOverrides);
    ar("onLoopEnd", onLoopEnd);
}

void SpriteSwitch::OnCreate() {
    if (!playOnAwake) return;
    int n = static_cast<int>(spriteSet.size());
    TriggerAnimation(withRandomFrame ? Random::Range(0, n) : 0);
}

void SpriteSwitch::TriggerAnimation(int i) {
    Show(i);
    // Uses frameIndex rather than i, because Show may have clamped the request.
    frameRemainingTime = frameTimeOverrides.TimeOf(frameIndex, frameTime);
    running = true;
}

void SpriteSwitch::OnFrame() {
    if (!running) return;
    frameRemainingTime -= Time::DeltaTime();
    if (frameRemainingTime > 0) return;
    int n = static_cast<int>(spriteSet.size());
    int next;
    // With 4 sprites at frame 2, the sum is 3, 4 or 5 and wraps to 3, 0 or 1. This branch has no
    // loop end, so onLoopEnd, loop and destroyAtLoopEnd have no effect in it.
    if (randomStepThrough) {
        // Any other frame; with a single sprite that is frame 0 again.
        next = n <= 1 ? 0 : (frameIndex + 1 + Random::Range(0, n - 1)) % n;
    } else {
        next = frameIndex + 1;
        if (next >= n) {
            next = 0;
            // Runs before the two flags are read, so a listener can still change them.
            onLoopEnd.Invoke();
            if (destroyAtLoopEnd) {
                running = false;
                gameObject().world().Destroy(&gameObject());
                return;
            }
            // Returning before Show leaves the last sprite on display.
            if (!loop) {
                running = false;
                return;
            }
        }
    }
    Show(next);
    // The timer restarts in full, so a long frame advances one sprite and its excess time is
    // dropped.
    frameRemainingTime = frameTimeOverrides.TimeOf(frameIndex, frameTime);
}

// Leaves running and the countdown alone, so a playing animation carries on from this frame.
void SpriteSwitch::SetFrame(int frame) { Show(frame); }

void SpriteSwitch::Show(int frame) {
    int n = static_cast<int>(spriteSet.size());
    // With no sprites, the index and the displayed image stay as they were.
    if (n == 0) return;
    frameIndex = frame < 0 ? 0 : (frame >= n ? n - 1 : frame);
    Sprite* sprite = spriteSet[static_cast<size_t>(frameIndex)].Get();
    // A world sprite, a UI image, or both (the selector's arrows are UI).
    if (auto* sr = gameObject().GetComponent<SpriteRenderer>()) sr->SetSprite(sprite);
    if (auto* image = gameObject().GetComponent<Engine::Image>()) image->SetSprite(sprite);
}

KELO_REGISTER_TYPE_AS(SpriteSwitch, "SpriteSwitch")
    .Op("TriggerAnimation", &SpriteSwitch::TriggerAnimation)
    .Op("Stop", &SpriteSwitch::Stop)
    .Op("SetFrame", &SpriteSwitch::SetFrame);
} // namespace ZelmLib::Motion
