/*
 * Counts captured leaves and moves the pit from closed to open to completed. Captures, real or
 * fake, pass through OnCatcherLeafCapture, which updates the shared static count before testing
 * both thresholds. Open and SetCompletedVisual change the mouth sprite and replay the same pop.
 */
#include "Game/Pit/Pit.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"

using namespace Engine;

void Pit::Reflect(Archive& ar) {
    ar("leavesRuntimeSet", leavesRuntimeSet);
    ar("visualMouth", visualMouth);
    ar("visualMouthOpened", visualMouthOpened);
    ar("visualMouthOpenedCompleted", visualMouthOpenedCompleted);
    ar("closureCollider", closureCollider);
    ar("leafCollected", leafCollected);
}

void Pit::OnCreate() {
    // The count is static and outlives a pit, so a new one must reset it.
    CollectedLeavesCount = 0;
    if (visualMouth) mouthScale_ = visualMouth->transform().LocalScale();
}

int Pit::RemainingLeavesCountToUnlock() const {
    // Without a leaf set the threshold is 0, so the pit counts as unlocked from the start.
    int threshold = leavesRuntimeSet ? leavesRuntimeSet->CollectToUnlock() : 0;
    return threshold - CollectedLeavesCount;
}

bool Pit::AllLeavesCollected() const { return CollectedLeavesCount >= TotalLeavesCount(); }

void Pit::OnCatcherLeafCapture() {
    CollectedLeavesCount += 1;
    // With a threshold of 9, the ninth capture leaves 0 remaining and opens the pit; opened_ keeps
    // later captures from opening it again.
    if (!opened_ && RemainingLeavesCountToUnlock() <= 0) Open();
    // Runs after Open, so when one leaf meets both thresholds the completed sprite is the one that
    // stays.
    if (AllLeavesCollected()) SetCompletedVisual();
    // Raised last, so listeners read the new count and state.
    if (leafCollected) leafCollected->Raise();
}

void Pit::AddFakeLeafCaptures(int fakeLeaves) {
    for (int i = 0; i < fakeLeaves; ++i) OnCatcherLeafCapture();
}

void Pit::Open() {
    Log::Info(Format("Pit.Open() RemainingLeavesCountToUnlock = {0}", RemainingLeavesCountToUnlock()));
    opened_ = true;
    if (visualMouth) visualMouth->SetSprite(visualMouthOpened.Get());
    PopMouthVisual();
    if (closureCollider) closureCollider->SetEnabled(false);
}

void Pit::SetCompletedVisual() {
    // Captures beyond the total find the sprite already set and do not repeat the pop.
    if (!visualMouth || visualMouth->GetSprite() == visualMouthOpenedCompleted.Get()) return;
    visualMouth->SetSprite(visualMouthOpenedCompleted.Get());
    PopMouthVisual();
}

void Pit::PopMouthVisual() {
    if (!visualMouth) return;
    Transform& t = visualMouth->transform();
    // A pop cut short would leave the mouth swollen; the next one starts from the authored scale.
    Tweens::Kill(&t);
    t.SetLocalScale(mouthScale_);
    Tweens::PunchScale(t, Vec3{0.1f, 0.1f, 0.1f}, 0.25f, 0, 0);
}

KELO_REGISTER_TYPE(Pit)
    .Op("OnCatcherLeafCapture", &Pit::OnCatcherLeafCapture)
    .Op("AddFakeLeafCaptures", &Pit::AddFakeLeafCaptures)
    .Op("Open", &Pit::Open)
    .Op("SetCompletedVisual", &Pit::SetCompletedVisual)
    .Op("PopMouthVisual", &Pit::PopMouthVisual);
