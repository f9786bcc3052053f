/*
 * Plays a jingle animation with sound and then moves on to the next scene. Play starts both after
 * a short delay, and either the completion callback or, while detectUserInput_ is set, a skip by
 * the player leads to StopAnimation, which stops playback and loads the scene.
 */
#include "Orbelin/Animations/Jingle.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Input/Keyboard.h"
#include "Engine/Input/Mouse.h"
#include "Engine/Input/Touch.h"
#include "Engine/Platform/Platform.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Scenes/SceneManager.h"
#include "Orbelin/Core/Pimlo.h"
#include "Orbelin/Tools/Trace.h"

KELO_REGISTER_TYPE_AS(Orbelin::Animations::Jingle, "Jingle")
    .Op("Play", &Orbelin::Animations::Jingle::Play)
    .Op("StopAnimation", &Orbelin::Animations::Jingle::StopAnimation)
    .Op("JingleComplete_Callback", &Orbelin::Animations::Jingle::JingleComplete_Callback);

namespace Orbelin::Animations {

void Jingle::OnCreate() {
    animator_.Reset(gameObject().GetComponentInChildren<Engine::Animator>(true));
    audioSource_.Reset(gameObject().GetComponent<Engine::AudioSource>());
}

void Jingle::Play() {
    Invoke([this] { PlayAfterDelay(); }, 0.1f);
}

void Jingle::PlayAfterDelay() {
    if (auto* a = animator_.Get()) a->Play("Jingle");
    if (auto* s = audioSource_.Get()) s->Play();
}

bool Jingle::SkipRequested() const {
    // Acts on release, not press: on mobile the first touch ending, elsewhere mouse button 0 or
    // space.
    if (Engine::Platform::Mobile())
        return Engine::Touch::Count() > 0 && Engine::Touch::Get(0).phase == Engine::TouchPhase::Ended;
    return Engine::Mouse::GetButtonUp(0) || Engine::Keyboard::GetKeyUp("space");
}

void Jingle::OnFrame() {
    if (detectUserInput_ && SkipRequested()) StopAnimation();
}

void Jingle::JingleComplete_Callback() {
    Tools::Trace::Log("Jingle complete");
    StopAnimation();
}

void Jingle::StopAnimation() {
    // Cancels a Play still waiting its 0.1 s, which would otherwise start the jingle after the
    // stop.
    CancelInvoke();
    // Keeps OnFrame from requesting another stop while the scene change is pending.
    detectUserInput_ = false;
    if (auto* s = audioSource_.Get()) s->Stop();
    if (auto* a = animator_.Get()) a->StopPlayback();
    if (auto* p = Core::Pimlo::Instance()) {
        p->LoadNextScene();
    } else {
        Engine::Log::Warning("Jingle: no Pimlo framework in the scene; loading the next scene directly.");
        // Scene order matters here: from scene 0 this loads scene 1.
        Engine::SceneManager::LoadScene(Engine::SceneManager::ActiveSceneIndex() + 1);
    }
}

} // namespace Orbelin::Animations
