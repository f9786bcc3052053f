/*
 * Translates the count of collected leaves into a progress level and passes it to the counter,
 * indicator and glow. The leafCollected event drives each update after the first frame's; the
 * level stored at the previous leaf is compared with the new one to detect a milestone, which
 * brings a sound and a delayed vibration. Event and button listeners live from OnEnable to
 * OnDisable, and the back button only raises an event for others to handle.
 */
#include "Game/Dashboard/Dashboard.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Game/Dashboard/DashboardCounter.h"
#include "Game/Dashboard/DashboardGlow.h"
#include "Game/Dashboard/DashboardIndicator.h"
#include "Game/Pit/Pit.h"
#include "Game/Player/DeviceVibration.h"
#include "ZelmLib/CommonSound/CommonSound.h"
#include "ZelmLib/ScreenFader/ScreenFader.h"

using namespace Engine;

void Dashboard::Reflect(Archive& ar) {
    ar("soundDatabase", soundDatabase);
    ar("leavesRuntimeSet", leavesRuntimeSet);
    ar("screenFaderManager", screenFaderManager);
    ar("leafCollected", leafCollected);
    ar("backButton", backButton);
    ar("backButtonClicked", backButtonClicked);
    ar("counter", counter);
    ar("indicator", indicator);
    ar("glow", glow);
    ar("leafCollectedAudioSource", leafCollectedAudioSource);
}

void Dashboard::OnEnable() {
    if (leafCollected) leafCollected->RegisterAction(this, "OnLeafCollected", [this] { OnLeafCollected(); });
    if (backButton) backButton->onClick.AddListener(this, "Back", [this] { BackButtonOnClickHandler(); });
}

void Dashboard::OnDisable() {
    // The owner and name must match those used in OnEnable, as they identify the listener to
    // remove.
    if (leafCollected) leafCollected->UnregisterAction(this, "OnLeafCollected");
    if (backButton) backButton->onClick.RemoveListener(this, "Back");
}

Dashboard::ProgressLevel Dashboard::UpdateItems() {
    int collected = Pit::CollectedLeavesCount;
    int total = leavesRuntimeSet ? leavesRuntimeSet->Count() : 0;
    int threshold = leavesRuntimeSet ? leavesRuntimeSet->CollectToUnlock() : 0;
    // With a threshold of 5 and a total of 8, 4 leaves give A, 5 to 7 give B and 8 give C. The
    // threshold is tested first, and without a leaf set both limits are 0, which gives C.
    ProgressLevel level = collected < threshold ? ProgressLevel::A
                          : collected >= total  ? ProgressLevel::C
                                                : ProgressLevel::B;
    CheckProgressMilestones(level, progressLevelThePreviousLeafCollected);
    if (counter) counter->UpdateValue(collected, total, level);
    if (indicator) indicator->UpdateVisual(collected, level);
    if (glow) glow->UpdateVisual(level);
    return level;
}

void Dashboard::OnLeafCollected() {
    // The level is stored only after UpdateItems has compared it with the old one; stored earlier,
    // no milestone would show. The first frame's update does not store it.
    progressLevelThePreviousLeafCollected = UpdateItems();
    if (leafCollectedAudioSource) leafCollectedAudioSource->Play();
}

void Dashboard::BackButtonOnClickHandler() {
    // Clicks are dropped while a screen fade is running, so the event is not raised in the middle
    // of a transition.
    if (screenFaderManager)
        if (auto* fader = screenFaderManager->GetScreenFader(); fader && fader->Ongoing()) return;
    if (backButtonClicked) backButtonClicked->Raise();
}

// Only the steps from A to B and from B to C count, so an unchanged level stays silent, as does
// the first frame, when the previous level is still Unset.
void Dashboard::CheckProgressMilestones(ProgressLevel current, ProgressLevel previousLeaf) {
    AudioClip* clip = nullptr;
    if (current == ProgressLevel::B && previousLeaf == ProgressLevel::A)
        clip = soundDatabase ? soundDatabase->collectionMinFinished.Get() : nullptr;
    else if (current == ProgressLevel::C && previousLeaf == ProgressLevel::B)
        clip = soundDatabase ? soundDatabase->collectionCompleted.Get() : nullptr;
    else
        return;
    if (clip) ZelmLib::CommonSound::CommonSound::PlayFX(clip);
    // The vibration does not depend on the clip: it follows even when no sound was found.
    StartSequence(VibrateAfterMilestone());
}

// Runs as a sequence so that the wait of 0.1 seconds does not hold up the caller.
Sequence Dashboard::VibrateAfterMilestone() {
    co_await WaitSeconds{0.1f};
    DeviceVibration::Vibrate(250);
}

KELO_REGISTER_TYPE(Dashboard)
    .Op("OnLeafCollected", &Dashboard::OnLeafCollected)
    .Op("BackButtonOnClickHandler", &Dashboard::BackButtonOnClickHandler);
