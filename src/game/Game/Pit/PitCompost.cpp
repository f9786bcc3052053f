/*
 * Raises the compost surface as leaves are collected and flushes it on the player's exit. The
 * leafCollected event only sets a target height; OnFrame then eases the surface towards it and
 * clears lerpToTargetPos on arrival. Flush hands the same transform over to tweens, and the
 * flushed flag keeps OnFrame away from it from then on.
 */
#include "Game/Pit/PitCompost.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Mathf.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"
#include "Game/Pit/Pit.h"
#include "Game/Player/DeviceVibration.h"
#include "ZelmLib/Music/PersistentAudio.h"
#include <algorithm>
#include <cmath>

using namespace Engine;

void PitCompost::Reflect(Archive& ar) {
    ar("soundDatabase", soundDatabase);
    ar("leavesRuntimeSet", leavesRuntimeSet);
    ar("leafCollected", leafCollected);
    ar("playerTriggeredExit", playerTriggeredExit);
    ar("level", level);
    ar("bottomAnchor", bottomAnchor);
    ar("flushAnchor", flushAnchor);
    ar("levellingSpeed", levellingSpeed);
}

void PitCompost::OnCreate() {
    // The position the surface has in the scene is the full mark, so it must be read before
    // OnFirstFrame lowers it.
    if (level) topPosition = level->Position();
}

void PitCompost::OnEnable() {
    if (leafCollected) leafCollected->RegisterAction(this, "Fill", [this] { SetTargetLevel(TotalProgress()); });
    if (playerTriggeredExit) playerTriggeredExit->RegisterAction(this, "Flush", [this] { Flush(); });
}

void PitCompost::OnDisable() {
    if (leafCollected) leafCollected->UnregisterAction(this, "Fill");
    if (playerTriggeredExit) playerTriggeredExit->UnregisterAction(this, "Flush");
}

void PitCompost::OnFirstFrame() {
    SetTargetLevel(0);
    if (bottomAnchor) SetLevelPosition(bottomAnchor->Position());
    // The surface is already at its target, so the easing that SetTargetLevel switched on is not
    // needed.
    lerpToTargetPos = false;
}

void PitCompost::OnFrame() {
    if (!lerpToTargetPos || flushed || !level) return;
    Vec3 pos = level->Position();
    // Each frame covers a share of the remaining gap: at speed 1 and a 0.02 s frame, 2% of it. The
    // clamp keeps a long frame from overshooting.
    float t = Mathf::Clamp01(Time::DeltaTime() * levellingSpeed);
    SetLevelPosition(pos + (targetLevelPosition - pos) * t);
    // Such steps only approach the target, so a height within 0.01 of it counts as arrived.
    if (std::fabs(level->Position().y - targetLevelPosition.y) < 0.01f) lerpToTargetPos = false;
}

void PitCompost::SetTargetLevel(float p) {
    Vec3 bottom = bottomAnchor ? bottomAnchor->Position() : topPosition;
    float k = std::clamp(p, 0.f, 1.f);
    // With the bottom at y = -2, the top at y = 0 and p = 0.75, the target is -2 + 2 * 0.75 =
    // -0.5.
    targetLevelPosition = bottom + (topPosition - bottom) * k;
    lerpToTargetPos = true;
}

void PitCompost::SetLevelPosition(Vec3 pos) {
    if (level) level->SetPosition(pos);
}

float PitCompost::TotalProgress() const {
    int total = leavesRuntimeSet ? leavesRuntimeSet->Count() : 0;
    // A level without leaves reads as empty rather than dividing by zero.
    if (total <= 0) return 0;
    return static_cast<float>(Pit::CollectedLeavesCount) / static_cast<float>(total);
}

void PitCompost::Flush() {
    if (flushed) return;
    Log::Info("PitCompost.Flush()");
    if (soundDatabase && soundDatabase->pitCompostFlush)
        ZelmLib::PersistentAudio::InstantiateAndPlay(soundDatabase->pitCompostFlush.Get());
    StartSequence(VibrateAfterFlush());
    if (level) {
        Transform& t = *level;
        Tweens::Kill(&t);
        // Without a flush anchor the surface keeps its height and only stretches.
        float y = flushAnchor ? flushAnchor->Position().y : t.Position().y;
        Tweens::MoveY(t, y, 0.5f).SetEase(Ease::InBack);
        Tweens::ScaleY(t, 1.75f, 0.25f).SetEase(Ease::InQuad);
    }
    flushed = true;
}

Sequence PitCompost::VibrateAfterFlush() {
    co_await WaitSeconds{0.1f};
    DeviceVibration::Vibrate(500);
}

KELO_REGISTER_TYPE(PitCompost).Op("SetTargetLevel", &PitCompost::SetTargetLevel).Op("Flush", &PitCompost::Flush);
