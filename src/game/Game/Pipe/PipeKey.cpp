/*
 * Turns airstream contacts and the blower's state into trigger and release calls on the parent
 * pipe. The pipe chooses which key sounds and calls back PlayingVisual or StoppedVisual, so a
 * blown key that has been superseded is active but not stretched.
 */
#include "Game/Pipe/PipeKey.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/LayerMask.h"
#include "Engine/Reflection/Json.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"
#include "Game/Pipe/Pipe.h"
#include "Game/Player/PlayerBlower.h"

using namespace Engine;

void PipeKey::Reflect(Archive& ar) {
    ar("parentPipe", parentPipe);
    // The layer is authored by name ("Airstream") or number.
    if (ar.Reading() && ar.Node() && ar.Node()->contains("airstreamLayer") &&
        (*ar.Node())["airstreamLayer"].is_string())
        airstreamLayer = LayerMask::NameToLayer((*ar.Node())["airstreamLayer"].get<std::string>());
    else
        ar("airstreamLayer", airstreamLayer);
    ar("visual", visual);
    ar("visualScaleOnPlay", visualScaleOnPlay);
    ar("visualScalingDuration", visualScalingDuration);
    ar("toneClip", toneClip);
}

bool PipeKey::IsAirstream(const Collider2D& other) const { return other.gameObject().Layer() == airstreamLayer; }

void PipeKey::OnTriggerBegin(Collider2D& other) {
    if (PlayerBlower::Blowing() && IsAirstream(other)) Trigger();
}

void PipeKey::OnTriggerEnd(Collider2D& other) {
    if (PlayerBlower::Blowing() && IsAirstream(other)) Release();
}

void PipeKey::OnPhysicsStep() {
    // The stream leaving is heeded only while blowing, so this is what ends the tone when it stops.
    if (keyActive && !PlayerBlower::Blowing()) Release();
}

void PipeKey::Trigger() {
    // Set even without a parent pipe, so a later release still finds the key active.
    keyActive = true;
    if (parentPipe) parentPipe->OnKeyTriggered(this);
}

void PipeKey::Release() {
    // Both the end contact and the physics step can ask for a release; this lets the first one
    // through.
    if (!keyActive) return; // not blown: nothing to take back
    // Must be cleared before the pipe is told, because the pipe picks its next key by KeyActive().
    keyActive = false;
    if (parentPipe) parentPipe->OnKeyReleased(this);
}

void PipeKey::PlayingVisual() {
    if (!visual) return;
    Transform& t = visual->transform();
    // Trigger and release can follow each other within one scaling time, so the opposite tween is
    // removed before it can compete for the scale.
    Tweens::Kill(&t);
    Tweens::Scale(t, visualScaleOnPlay, visualScalingDuration).SetEase(Ease::InOutQuad);
}

void PipeKey::StoppedVisual() {
    if (!visual) return;
    Transform& t = visual->transform();
    Tweens::Kill(&t);
    // The key returns to a scale of 1 on all axes, whatever scale it was authored with.
    Tweens::Scale(t, Vec3{1, 1, 1}, visualScalingDuration).SetEase(Ease::InOutQuad);
}

// The two operations are registered by name and enter the same path as contacts do.
KELO_REGISTER_TYPE(PipeKey).Op("Trigger", &PipeKey::Trigger).Op("Release", &PipeKey::Release);
