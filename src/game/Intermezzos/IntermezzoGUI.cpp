/*
 * Passes clicks on the leave button to the Intermezzo and shrinks the button's wrapper when told
 * to. The wrapper's scale doubles as the record of whether the button is hidden, which Intermezzo
 * reads before it accepts other requests to leave.
 */
#include "Intermezzos/IntermezzoGUI.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"
#include "Intermezzos/Intermezzo.h"

KELO_REGISTER_TYPE_AS(Intermezzos::IntermezzoGUI, "IntermezzoGUI")
    .Op("HideLeaveButton", &Intermezzos::IntermezzoGUI::HideLeaveButton);

namespace Intermezzos {

void IntermezzoGUI::Reflect(Engine::Archive& ar) {
    ar("intermezzo", intermezzo);
    ar("leaveButton", leaveButton);
    ar("leaveButtonWrapper", leaveButtonWrapper);
}

void IntermezzoGUI::OnCreate() {
    if (leaveButton)
        leaveButton->onClick.AddListener(this, "IntermezzoGUI.Leave", [this] {
            if (intermezzo) intermezzo->OnLeaveButtonClicked();
        });
}

void IntermezzoGUI::HideLeaveButton() {
    if (!leaveButtonWrapper) return;
    Engine::Tweens::Kill(leaveButtonWrapper.Get());
    Engine::Tweens::Scale(*leaveButtonWrapper, 0.f, 0.25f).SetEase(Engine::Ease::InBack);
}

// An exact test: a scale of 0.01 still counts as showing. A missing wrapper does too, so requests
// to leave keep working without one.
bool IntermezzoGUI::LeaveButtonWrapperDownscaled() const {
    if (!leaveButtonWrapper) return false;
    Engine::Vec3 s = leaveButtonWrapper->LocalScale();
    return s.x == 0 && s.y == 0 && s.z == 0;
}

} // namespace Intermezzos
