/*
 * Declares the sprite animation with its playback options and per-frame timing. Playback state is
 * private and changes through the trigger, stop and set-frame calls.
 */
#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Reflection/CallbackList.h"
#include "Engine/Render/Sprite.h"
#include <vector>

namespace ZelmLib::Motion {

/// Frame-by-frame sprite animation over a sprite set.
class SpriteSwitch : public Engine::Behaviour {
public:
    struct FrameTime {
        // Zero-based position in spriteSet.
        int index = 0;
        float time = 0;
        void Reflect(Engine::Archive& ar) {
            ar("index", index);
            ar("time", time);
        }
    };
    // Sparse list: frames without an entry use the general frameTime.
    struct FrameTimeOverrides {
        std::vector<FrameTime> frameTimes;
        void Reflect(Engine::Archive& ar) { ar("frameTimes", frameTimes); }
        float TimeOf(int frame, float fallback) const;
    };

    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnFrame() override;

    void TriggerAnimation(int frameIndex);
    // Keeps the current sprite; TriggerAnimation starts again from the frame it is given.
    void Stop() { running = false; }
    void SetFrame(int frame);
    bool Running() const { return running; }
    int FrameIndex() const { return frameIndex; }

    bool playOnAwake = true;
    bool withRandomFrame = false;
    float frameTime = 0.25f;
    bool randomStepThrough = false;
    bool loop = true;
    // Takes precedence over loop, since it is tested first.
    bool destroyAtLoopEnd = false;
    std::vector<Engine::AssetRef<Engine::Sprite>> spriteSet;
    FrameTimeOverrides frameTimeOverrides;
    Engine::CallbackList onLoopEnd;

private:
    void Show(int frame);
    bool running = false;
    int frameIndex = 0;
    // Seconds left for the current frame; the next one is due at zero or below.
    float frameRemainingTime = 0;
};

} // namespace ZelmLib::Motion
