/*
 * Asks for a decision and hands it to the callback given to Show. Both click handlers ignore
 * clicks during a screen fade, lock the buttons and then call back, with true for confirm and
 * false for cancel. Cancel closes the dialog first, while confirm leaves it open. Sounds come from
 * the parent home's database and are skipped if either is missing.
 */
#include "Home/ProgressResetDialog.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Home/Home.h"
#include "ZelmLib/CommonSound/CommonSound.h"
#include "ZelmLib/Music/PersistentAudio.h"
#include "ZelmLib/ScreenFader/ScreenFader.h"

KELO_REGISTER_TYPE_AS(Home::ProgressResetDialog, "ProgressResetDialog")
    .Op("Hide", &Home::ProgressResetDialog::Hide)
    .Op("OnConfirmClicked", &Home::ProgressResetDialog::OnConfirmClicked)
    .Op("OnCancelClicked", &Home::ProgressResetDialog::OnCancelClicked);

namespace Home {

void ProgressResetDialog::Reflect(Engine::Archive& ar) {
    ar("screenFaderManager", screenFaderManager);
    ar("parentHome", parentHome);
    ar("overlay", overlay);
    ar("confirmButton", confirmButton);
    ar("cancelButton", cancelButton);
}

void ProgressResetDialog::OnEnable() {
    if (confirmButton)
        confirmButton->onClick.AddListener(this, "ProgressResetDialog.Confirm", [this] { OnConfirmClicked(); });
    if (cancelButton)
        cancelButton->onClick.AddListener(this, "ProgressResetDialog.Cancel", [this] { OnCancelClicked(); });
}

void ProgressResetDialog::OnDisable() {
    if (confirmButton) confirmButton->onClick.RemoveListener(this, "ProgressResetDialog.Confirm");
    if (cancelButton) cancelButton->onClick.RemoveListener(this, "ProgressResetDialog.Cancel");
}

void ProgressResetDialog::Show(std::function<void(bool)> onDecision) {
    onDecisionCallback_ = std::move(onDecision);
    if (overlay) overlay->Show();
    opened_ = true;
    gameObject().SetActive(true);
    // An answer leaves the buttons locked, so the next opening has to unlock them.
    SetButtonsInteractable(true);
}

// Closes without calling back, so a caller that hides the dialog gets no decision; the stored
// callback stays until the next Show.
void ProgressResetDialog::Hide() {
    if (overlay) overlay->Hide();
    opened_ = false;
    gameObject().SetActive(false);
}

bool ProgressResetDialog::Fading() const {
    auto* fader = screenFaderManager ? screenFaderManager->GetScreenFader() : nullptr;
    return fader && fader->Ongoing();
}

void ProgressResetDialog::SetButtonsInteractable(bool interactable) {
    if (confirmButton) confirmButton->SetInteractable(interactable);
    if (cancelButton) cancelButton->SetInteractable(interactable);
}

void ProgressResetDialog::OnConfirmClicked() {
    if (Fading()) return;
    if (parentHome && parentHome->soundDatabase)
        ZelmLib::PersistentAudio::InstantiateAndPlay(parentHome->soundDatabase->uiClickWindy.Get());
    // Locked before the callback starts the fade, so the answer cannot be given twice.
    SetButtonsInteractable(false);
    // Stays open while the screen fades out to the new game.
    if (auto cb = onDecisionCallback_) cb(true);
}

void ProgressResetDialog::OnCancelClicked() {
    if (Fading()) return;
    Hide();
    if (parentHome && parentHome->soundDatabase)
        ZelmLib::CommonSound::CommonSound::PlayFX(parentHome->soundDatabase->uiClick.Get());
    SetButtonsInteractable(false);
    // A copy is called, because a callback that opens the dialog again would replace the stored
    // function while it runs.
    if (auto cb = onDecisionCallback_) cb(false);
}

} // namespace Home
