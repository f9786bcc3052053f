/*
 * Plays a looping clip with fades in and out that ignore time scaling. Creation finds the source
 * and records its volume, and the first frame may start the configured clip. Both fades share one
 * handle, so starting one stops the other.
 */
#include "ZelmLib/Music/LoopedAmbience.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(ZelmLib::LoopedAmbience, "LoopedAmbience")
    .Op("StopWithFadeout", &ZelmLib::LoopedAmbience::StopWithFadeout);

namespace ZelmLib {

void LoopedAmbience::Reflect(Engine::Archive& ar) {
    ar("audioSource", audioSource);
    ar("fadeDuration", fadeDuration);
    ar("playWithFadeInOnStart", playWithFadeInOnStart);
    ar("autoPlayClip", autoPlayClip);
}

void LoopedAmbience::OnCreate() {
    // Looping is forced on for a source found here; an assigned one keeps its own setting.
    if (!audioSource) {
        audioSource.Reset(gameObject().GetComponent<Engine::AudioSource>());
        if (audioSource) audioSource->SetLoop(true);
    }
    // Must be read before a fade lowers the volume, as it is the level FadeIn returns to.
    if (audioSource) defaultVolume = audioSource->Volume();
}

void LoopedAmbience::OnFirstFrame() {
    if (playWithFadeInOnStart && autoPlayClip) PlayWithFadeIn(autoPlayClip.Get());
}

void LoopedAmbience::StopFade() {
    if (fade_) StopSequence(fade_);
    fade_ = {};
}

void LoopedAmbience::PlayWithFadeIn(Engine::AudioClip* loopedClip) {
    // A source that is still fading out counts as playing too.
    if (!audioSource || audioSource->IsPlaying()) return;
    // Silence comes before Play, so no full-volume onset is heard.
    audioSource->SetVolume(0);
    audioSource->SetClip(loopedClip);
    audioSource->Play();
    StopFade();
    fade_ = StartSequence(FadeIn());
}

void LoopedAmbience::StopWithFadeout() {
    if (!audioSource || !audioSource->IsPlaying()) return;
    StopFade();
    fade_ = StartSequence(FadeOut());
}

Engine::Sequence LoopedAmbience::FadeIn() {
    float t = 0;
    while (t <= fadeDuration) {
        // With a volume of 0.8 and a 0.5 second fade, 0.25 seconds in gives 0.4.
        if (audioSource) audioSource->SetVolume(fadeDuration > 0 ? defaultVolume * t / fadeDuration : 0.f);
        co_await Engine::NextFrame{};
        t += Engine::Time::UnscaledDeltaTime();
    }
    // The last step falls short of the full duration, so the exact level is set here.
    if (audioSource) audioSource->SetVolume(defaultVolume);
}

Engine::Sequence LoopedAmbience::FadeOut() {
    // Starting from the current volume avoids a jump when a fade in is interrupted.
    float v = audioSource ? audioSource->Volume() : 0.f;
    float t = 0;
    while (t <= fadeDuration) {
        if (audioSource) audioSource->SetVolume(fadeDuration > 0 ? v * (1 - t / fadeDuration) : v);
        co_await Engine::NextFrame{};
        t += Engine::Time::UnscaledDeltaTime();
    }
    if (audioSource) audioSource->Stop();
}

} // namespace ZelmLib
