/*
 * Shares one audio source among several keys. Keys report triggers and releases; triggeredKeys
 * holds them in the order they were blown, and playingKey marks the one sounding. A release of the
 * sounding key hands the source to the last listed key that is still active.
 */
#include "Game/Pipe/Pipe.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"
#include "Game/Pipe/PipeKey.h"
#include <algorithm>

using namespace Engine;

void Pipe::Reflect(Archive& ar) {
    ar("audioSource", audioSource);
    ar("keys", keys);
}

void Pipe::OnCreate() {
    if (audioSource) initialVolume = audioSource->Volume();
}

std::vector<PipeKey*> Pipe::TriggeredKeys() {
    std::vector<PipeKey*> out;
    // Keys that no longer exist are skipped here but stay in the list.
    for (auto& k : triggeredKeys)
        if (k) out.push_back(k.Get());
    return out;
}

void Pipe::OnKeyTriggered(PipeKey* key) {
    if (!key) return;
    // Stopping must come first: it starts a fade and clears playingKey, and PlayKey then cancels
    // that fade. In the other order the new tone would be faded out.
    StopPlayingKey();
    PlayKey(key);
    // A key blown again while still blown is listed once, as the latest.
    std::erase_if(triggeredKeys, [key](const Handle<PipeKey>& k) { return k.Get() == key || !k; });
    triggeredKeys.emplace_back(key);
}

void Pipe::PlayKey(PipeKey* key) {
    if (!key) return;
    playingKey = key;
    if (AudioSource* src = audioSource.Get()) {
        // The previous key's fade would otherwise stop the source and clear its clip under the new
        // tone.
        Tweens::Kill(src);
        src->SetVolume(initialVolume);
        src->SetClip(key->ToneClip());
        src->Play();
    }
    key->PlayingVisual();
    Log::Info("Pipe '" + gameObject().Name() + "': key '" + key->gameObject().Name() + "' sounding");
}

void Pipe::StopPlayingKey() {
    PipeKey* key = playingKey.Get();
    if (!key) return;
    if (AudioSource* src = audioSource.Get()) {
        Tweens::Kill(src);
        Handle<AudioSource> h(src);
        Tweens::Volume(*src, 0, 0.15f).OnComplete([h] {
            if (!h) return;
            h->Stop();
            h->SetClip(nullptr);
        });
    }
    key->StoppedVisual();
    playingKey.Reset();
}

void Pipe::OnKeyReleased(PipeKey* key) {
    auto it = std::find_if(triggeredKeys.begin(), triggeredKeys.end(),
                           [key](const Handle<PipeKey>& k) { return k.Get() == key; });
    if (it != triggeredKeys.end()) triggeredKeys.erase(it);
    // Releasing a key that is not sounding just removes it. After A, B, C are blown, releasing A
    // leaves C playing; releasing C then brings back B.
    if (!key || key != playingKey.Get()) return;
    StopPlayingKey();
    // Only a key that is still blown may sound again; anything else would hold a tone nobody plays.
    std::erase_if(triggeredKeys, [](const Handle<PipeKey>& k) { return !k || !k->KeyActive(); });
    if (!triggeredKeys.empty()) PlayKey(triggeredKeys.back().Get());
}

KELO_REGISTER_TYPE(Pipe);
