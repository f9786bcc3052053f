/*
 * Shows the numbered disc at once, or pops it in with sound and particles after a delay. Whether
 * it shows is held in two places, the visual's active flag and the label renderer's enabled flag;
 * SetShown writes both and Shown checks both. Hide, ShowImmediate and Introduce each stop a
 * running introduction before they act.
 */
#include "LevelSelect/EntryBottomMarkerVertex.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"
#include "ZelmLib/CommonSound/CommonSound.h"

KELO_REGISTER_TYPE(EntryBottomMarkerVertex)
    .Op("Hide", &EntryBottomMarkerVertex::Hide)
    .Op("ShowImmediate", &EntryBottomMarkerVertex::ShowImmediate)
    .Op("Introduce", &EntryBottomMarkerVertex::Introduce);

void EntryBottomMarkerVertex::Reflect(Engine::Archive& ar) {
    ar("soundDatabase", soundDatabase);
    ar("visual", visual);
    ar("labelMesh", labelMesh);
    ar("labelRenderer", labelRenderer);
    ar("popParticles", popParticles);
    ar("labelOneOffset", labelOneOffset);
    ar("preDelay", preDelay);
    ar("introduceClip", introduceClip);
}

// The text is set first because the recentring reads it back from the mesh.
void EntryBottomMarkerVertex::SetLabel(const std::string& s) {
    if (labelMesh) labelMesh->SetText(s);
    RecenterLabelForCharOne();
}

// The whole text is compared, so "10" and "11" are centred like other numbers.
void EntryBottomMarkerVertex::RecenterLabelForCharOne() {
    if (!labelMesh) return;
    Engine::Transform& t = labelMesh->transform();
    // The glyph "1" is narrow and looks off centre without a nudge.
    if (labelMesh->Text() == "1")
        t.SetLocalPosition(t.LocalPosition() + Engine::Vec3{labelOneOffset.x, labelOneOffset.y, 0});
    else
        t.SetLocalPosition({0, 0, 0});
}

void EntryBottomMarkerVertex::SetShown(bool shown) {
    if (visual) visual->gameObject().SetActive(shown);
    if (labelRenderer) labelRenderer->SetEnabled(shown);
}

// A missing label renderer does not count against the disc, but a missing visual means it is not
// shown.
bool EntryBottomMarkerVertex::Shown() const {
    return visual && visual->gameObject().ActiveSelf() && (!labelRenderer || labelRenderer->Enabled());
}

void EntryBottomMarkerVertex::Hide() {
    // Without this, an introduction still waiting out its preDelay would bring the disc back after
    // it was hidden.
    StopSequence(introduce_);
    SetShown(false);
}

void EntryBottomMarkerVertex::ShowImmediate() {
    StopSequence(introduce_);
    SetShown(true);
}

void EntryBottomMarkerVertex::Introduce() {
    StopSequence(introduce_);
    introduce_ = StartSequence(IntroduceSequence());
}

Engine::Sequence EntryBottomMarkerVertex::IntroduceSequence() {
    // Hidden at once, so the disc is not seen during the delay.
    SetShown(false);
    co_await Engine::WaitSeconds{preDelay};
    SetShown(true);
    // Set in the same step as SetShown, with no wait between, so the disc does not flash at full
    // size before it grows. OutBack carries the scale a little past 1 before it settles.
    transform().SetLocalScale({0, 0, 0});
    Engine::Tweens::Scale(transform(), 1.f, 0.25f).SetEase(Engine::Ease::OutBack);
    if (soundDatabase) ZelmLib::CommonSound::CommonSound::PlayFX(soundDatabase->newLevelIntroduced.Get());
    // Half of the 0.25 s scale tween, so the particles burst while the disc is still growing.
    co_await Engine::WaitSeconds{0.125f};
    if (popParticles) popParticles->Play();
}
