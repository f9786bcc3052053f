/*
 * Plays one clip on a separate object that removes itself afterwards. Both InstantiateAndPlay
 * forms and PlayDelayed end in the PlayAndDestroy sequence, which sets clip and volume at once,
 * waits out the delay, plays, waits for the clip's length and destroys the object. The first form
 * builds the object in code; the second takes it from a template and goes through Play.
 */
#include "ZelmLib/Music/PersistentAudio.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Scenes/SceneLoader.h"

KELO_REGISTER_TYPE_AS(ZelmLib::PersistentAudio, "PersistentAudio");

namespace ZelmLib {

void PersistentAudio::OnEnable() {
    if (!transform().Parent()) gameObject().world().DontDestroyOnLoad(&gameObject());
}

PersistentAudio* PersistentAudio::InstantiateAndPlay(Engine::AudioClip* clip) {
    auto& world = Engine::World::Current();
    auto* go = world.CreateObject("PersistentAudio (" + std::string(clip ? clip->Name() : "") + ")");
    auto* source = go->AddComponent<Engine::AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetLoop(false);
    auto* pa = go->AddComponent<PersistentAudio>();
    pa->audioSource.Reset(source);
    pa->StartSequence(pa->PlayAndDestroy(clip, 1, 0));
    return pa;
}

PersistentAudio* PersistentAudio::InstantiateAndPlay(const std::string& persistentAudioPrefab,
                                                     Engine::AudioClip* clip) {
    auto* go = Engine::SceneLoader::Instantiate(persistentAudioPrefab);
    auto* pa = go ? go->GetComponent<PersistentAudio>() : nullptr;
    if (!pa) {
        Engine::Log::Error("PersistentAudio: template '" + persistentAudioPrefab + "' carries no PersistentAudio");
        // A template without the component has still produced an object, so it is destroyed before
        // the call fails.
        if (go) go->world().Destroy(go);
        return nullptr;
    }
    pa->Play(clip);
    return pa;
}

void PersistentAudio::PlayDelayed(Engine::AudioClip* audioClip, float preDelay, float volume) {
    StartSequence(PlayAndDestroy(audioClip, volume, preDelay));
}

Engine::Sequence PersistentAudio::PlayAndDestroy(Engine::AudioClip* clip, float volume, float preDelay) {
    if (audioSource) {
        audioSource->SetClip(clip);
        audioSource->SetVolume(volume);
    }
    if (preDelay > 0) co_await Engine::WaitSeconds{preDelay};
    // The source is tested again because it may have gone during the delay.
    if (audioSource) audioSource->Play();
    // A 2 s clip keeps the object for 2.15 s after Play; a null clip counts as length 0 and leaves
    // after 0.15 s.
    co_await Engine::WaitSeconds{(clip ? clip->Length() : 0.f) + 0.15f};
    gameObject().world().Destroy(&gameObject());
}

} // namespace ZelmLib
