/*
 * Animates the selector's sprite: the drop onto the map, the walk, the facing and the leap away.
 * Release and Leave tween the local height around the resting position saved in OnCreate, while
 * the movement and confirmation events, subscribed in OnEnable, drive the animator and the flip.
 * For an entrance, GetReadyForEntryRelease hides the sprite, and Release shows it again, drops it
 * and calls back on landing.
 */
#include "LevelSelect/SelectorVisual.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"

KELO_REGISTER_TYPE(SelectorVisual)
    .Op("PlayDustCloud", &SelectorVisual::PlayDustCloud)
    .Op("GetReadyForEntryRelease", &SelectorVisual::GetReadyForEntryRelease)
    .Op("Leave", &SelectorVisual::Leave);

void SelectorVisual::Reflect(Engine::Archive& ar) {
    ar("spriteRenderer", spriteRenderer);
    ar("animator", animator);
    ar("dustParticles", dustParticles);
    ar("releaseLeaveOffsetY", releaseLeaveOffsetY);
    ar("releasePreDelay", releasePreDelay);
    ar("releaseDuration", releaseDuration);
    ar("releasedAnimBool", releasedAnimBool);
    ar("walkingAnimBool", walkingAnimBool);
    ar("leaveDuration", leaveDuration);
    ar("leavingAnimTrigger", leavingAnimTrigger);
    ar("selectorMoveInitiated", selectorMoveInitiated);
    ar("selectorMoveCompleted", selectorMoveCompleted);
    ar("levelSelectionConfirmed", levelSelectionConfirmed);
    ar("selectorMoveDirection", selectorMoveDirection);
}

// Later drops and leaps measure from here, so an interrupted tween can't shift the resting height.
void SelectorVisual::OnCreate() { initialLocalPosition = transform().LocalPosition(); }

void SelectorVisual::OnEnable() {
    if (selectorMoveInitiated)
        selectorMoveInitiated->RegisterAction(this, "SelectorVisual.OnMoveInitiated", [this] { OnMoveInitiated(); });
    if (selectorMoveCompleted)
        selectorMoveCompleted->RegisterAction(this, "SelectorVisual.OnMoveCompleted", [this] { OnMoveCompleted(); });
    if (levelSelectionConfirmed)
        levelSelectionConfirmed->RegisterAction(this, "SelectorVisual.OnSelectionConfirmed",
                                                [this] { OnSelectionConfirmed(); });
}

void SelectorVisual::OnDisable() {
    if (selectorMoveInitiated) selectorMoveInitiated->UnregisterAction(this, "SelectorVisual.OnMoveInitiated");
    if (selectorMoveCompleted) selectorMoveCompleted->UnregisterAction(this, "SelectorVisual.OnMoveCompleted");
    if (levelSelectionConfirmed) levelSelectionConfirmed->UnregisterAction(this, "SelectorVisual.OnSelectionConfirmed");
}

// Handles the name PlayDustCloud only and returns false for others; the second argument is
// ignored.
bool SelectorVisual::ReceiveEvent(const std::string& name, const std::string&) {
    if (name != "PlayDustCloud") return false;
    PlayDustCloud();
    return true;
}

void SelectorVisual::SetBool(const std::string& name, bool v) {
    if (animator) animator->SetBool(name, v);
}

void SelectorVisual::GetReadyForEntryRelease() {
    if (spriteRenderer) spriteRenderer->SetEnabled(false);
}

void SelectorVisual::Release(std::function<void()> onLandedAndReady) {
    if (spriteRenderer) spriteRenderer->SetEnabled(true);
    SetBool(releasedAnimBool, true);
    // Stops a height tween in progress, which would fight the drop over the same transform.
    Engine::Tweens::Kill(&transform());
    // With a resting y of 0 and the default values, the drop starts at 3.14, waits 0.25 s, then
    // falls for 0.5 s, landing after 0.75 s.
    transform().SetLocalPosition(initialLocalPosition + Engine::Vec3{0, releaseLeaveOffsetY, 0});
    // The component may be gone when the drop ends; the handle is checked then, and the caller's
    // callback runs either way.
    Engine::Handle<SelectorVisual> self(this);
    Engine::Tweens::LocalMoveY(transform(), initialLocalPosition.y, releaseDuration)
        .SetEase(Engine::Ease::InCirc)
        .SetDelay(releasePreDelay)
        .OnComplete([self, done = std::move(onLandedAndReady)] {
            if (SelectorVisual* v = self.Get()) {
                v->PlayDustCloud();
                v->SetBool(v->releasedAnimBool, false);
            }
            if (done) done();
        });
}

void SelectorVisual::Leave() {
    // Killing a drop that hasn't landed also discards its completion, so onLandedAndReady isn't
    // called.
    Engine::Tweens::Kill(&transform());
    Engine::Tweens::LocalMoveY(transform(), initialLocalPosition.y + releaseLeaveOffsetY, leaveDuration)
        .SetEase(Engine::Ease::InCirc);
}

void SelectorVisual::PlayDustCloud() {
    if (dustParticles) dustParticles->Play();
}

void SelectorVisual::OnMoveInitiated() {
    // MoveTo sets the direction before raising the event, so the value read here belongs to the
    // move now starting.
    if (spriteRenderer && selectorMoveDirection) spriteRenderer->SetFlipX(selectorMoveDirection->Value() == -1);
    SetBool(walkingAnimBool, true);
}

void SelectorVisual::OnMoveCompleted() { SetBool(walkingAnimBool, false); }

void SelectorVisual::OnSelectionConfirmed() {
    if (animator) animator->SetTrigger(leavingAnimTrigger);
    Leave();
}
