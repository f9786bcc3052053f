/*
 * Runs a story scene from its first frame to the change of scene. While enabled, it takes the back
 * button and the push to the right as requests to leave; the first frame starts sound, fade-in and
 * a delayed voice-over from the linked definition. Those requests and the leave button meet in
 * OnLeaveButtonClicked, which winds down the sound, raises proceed and fades the screen out. The
 * virtual Leave() comes last and picks the next scene.
 */
#include "Intermezzos/Intermezzo.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Scenes/SceneManager.h"
#include "Engine/Tween/Tweens.h"
#include "Flow/GameController.h"
#include "Flow/PlayerApp.h"
#include "Intermezzos/InputControlEvent.h"
#include "Intermezzos/IntermezzoGUI.h"
#include "ZelmLib/CommonSound/CommonSound.h"
#include "ZelmLib/Music/Music.h"
#include "ZelmLib/ScreenFader/ScreenFader.h"

KELO_REGISTER_TYPE_AS(Intermezzos::Intermezzo, "Intermezzo")
    .Op("OnLeaveButtonClicked", &Intermezzos::Intermezzo::OnLeaveButtonClicked);

namespace Intermezzos {

using ZelmLib::CommonSound::CommonSound;
using ZelmLib::Music::Music;
using ZelmLib::Music::MusicTrack;

void Intermezzo::Reflect(Engine::Archive& ar) {
    ar("gameConfig", gameConfig);
    ar("soundDatabase", soundDatabase);
    ar("screenFaderManager", screenFaderManager);
    ar("proceed", proceed);
    ar("androidBackEvent", androidBackEvent);
    ar("inputControlEvent", inputControlEvent);
    ar("ambience", ambience);
    ar("gui", gui);
    ar("intermezzoDef", intermezzoDef);
    ar("proceedToFadePeriod", proceedToFadePeriod);
}

void Intermezzo::OnEnable() {
    if (androidBackEvent)
        androidBackEvent->onAndroidBackButtonDown.AddListener(this, "Intermezzo.Back", [this] { OnLeaveRequested(); });
    if (inputControlEvent)
        inputControlEvent->OnInputHorizontalAxisRight.AddListener(this, "Intermezzo.Right",
                                                                  [this] { OnLeaveRequested(); });
}

// Owner and name must match the pairs used in OnEnable, since they pick the listener to remove.
void Intermezzo::OnDisable() {
    if (androidBackEvent) androidBackEvent->onAndroidBackButtonDown.RemoveListener(this, "Intermezzo.Back");
    if (inputControlEvent) inputControlEvent->OnInputHorizontalAxisRight.RemoveListener(this, "Intermezzo.Right");
}

void Intermezzo::OnFirstFrame() {
    IntermezzoSO* def = intermezzoDef.Get();
    if (!def) {
        Engine::Log::Warning("Link an Intermezzo Definition or create a new one (Assets/Core/Data/Intermezzos?)");
        return;
    }
    // The flow loads a story scene by its definition's id: a scene of another name is never reached.
    if (const std::string& scene = Engine::SceneManager::ActiveSceneName(); def->intermezzoId != scene)
        Engine::Log::Warning(Engine::Format(
            "Intermezzo Definition intermezzoId '{0}' does not match current Intermezzo Scene name '{1}'",
            def->intermezzoId, scene));
    if (def->ambience && ambience) ambience->PlayWithFadeIn(def->ambience.Get());
    // None is a request for silence: it stops whatever track is playing instead of leaving it on.
    if (Music* music = Music::Instance()) {
        if (def->musicTrack == MusicTrack::None)
            music->Stop();
        else
            music->Play(def->musicTrack);
    }
    if (auto* fader = screenFaderManager ? screenFaderManager->GetScreenFader() : nullptr) fader->FadeIn();
    if (def->voiceover) StartSequence(VoiceoverAfterDelay(def->voiceoverDelay, def->voiceover.Get()));
}

Engine::Sequence Intermezzo::VoiceoverAfterDelay(float delay, Engine::AudioClip* clip) {
    co_await Engine::WaitSeconds{delay};
    CommonSound::PlayVO(clip);
}

// The wrapper's scale reads zero only once the 0.25 s shrink is over. A second request during the
// shrink still passes here and is left to the fader check in OnLeaveButtonClicked. Without a gui,
// requests always pass.
void Intermezzo::OnLeaveRequested() {
    if (gui && gui->LeaveButtonWrapperDownscaled()) return;
    OnLeaveButtonClicked();
}

void Intermezzo::OnLeaveButtonClicked() {
    auto* fader = screenFaderManager ? screenFaderManager->GetScreenFader() : nullptr;
    if (fader && fader->Ongoing()) return;
    if (gui) gui->HideLeaveButton();
    if (soundDatabase) CommonSound::PlayFX(soundDatabase->uiClick.Get());
    // Earlier tweens on the channel are killed first, so that none of them works against the
    // half-second fade to silence.
    if (auto* vo = CommonSound::VOChannel()) {
        Engine::Tweens::Kill(vo);
        Engine::Tweens::Volume(*vo, 0.f, 0.5f);
    }
    if (ambience) ambience->StopWithFadeout();
    IntermezzoSO* def = intermezzoDef.Get();
    // The music fades over the same two values that FadeOut gets below. With a fader duration of
    // 0.5 and the default proceedToFadePeriod of 1 that is 1.5 s; without a fader it is 1 s.
    if (def && def->fadeMusicWhenLeaving && Music::Instance())
        Music::Instance()->StopWithFadeOut((fader ? fader->duration : 0.f) + proceedToFadePeriod);
    // Raised before the fade begins, so a Scenery linked to the same event asset can start its
    // leaving animation while the scene is still up.
    if (proceed) proceed->Raise();
    if (!fader) {
        Leave();
        return;
    }
    // The callback runs later, when this component may be gone. The handle then yields null and
    // Leave() is skipped, where a captured this would dangle.
    Engine::Handle<Intermezzo> self(this);
    fader->FadeOut(
        fader->defaultFadeColor, fader->duration,
        [self] {
            if (Intermezzo* i = self.Get()) i->Leave();
        },
        proceedToFadePeriod);
}

void Intermezzo::Leave() {
    // The state has to change before the save, or the save would still hold the old one. Without a
    // definition only the scene change is left to do.
    if (IntermezzoSO* def = intermezzoDef.Get()) {
        def->SetState(IntermezzoSO::State::Viewed);
        // Saved now: a run that ends on the map must not show the story again.
        GameController::SaveGameState();
    }
    PlayerApp::Scenes::LevelSelect().Load();
}

} // namespace Intermezzos
