/*
 * Turns physics trigger callbacks and the blower's on/off state into paired Trigger and Release
 * calls. Begin, stay and end callbacks filter for the airstream; the first two also record where
 * it comes from before Trigger runs, so an override can already read the position. The shared
 * isActive_ flag decides which of the two calls is due.
 */
#include "Game/BlowTrigger/PlayerBlowTrigger.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/LayerMask.h"
#include "Engine/Reflection/Json.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Flow/PlayerApp.h"
#include "Game/Player/PlayerBlower.h"

using namespace Engine;

void PlayerBlowTrigger::Reflect(Archive& ar) {
    // A layer given as text is looked up by name, and an unknown name only warns and keeps the
    // current layer. Other values, and writing, use the plain number.
    if (ar.Reading() && ar.Node() && ar.Node()->contains("airstreamLayer") &&
        (*ar.Node())["airstreamLayer"].is_string()) {
        const std::string name = (*ar.Node())["airstreamLayer"].get<std::string>();
        int layer = LayerMask::NameToLayer(name);
        if (layer < 0)
            ar.Warn("no layer named '" + name + "'");
        else
            airstreamLayer = layer;
    } else {
        ar("airstreamLayer", airstreamLayer);
    }
}

bool PlayerBlowTrigger::IsAirstream(const Collider2D& other) const {
    const GameObject& go = other.gameObject();
    return go.Layer() == airstreamLayer && go.CompareTag(PlayerApp::Tags::PlayerBlowerAirstream);
}

void PlayerBlowTrigger::RecordSource(const Collider2D& other) {
    Vec3 p = other.gameObject().transform().Position();
    airstreamSourcePosition_ = {p.x, p.y};
}

void PlayerBlowTrigger::OnTriggerBegin(Collider2D& other) {
    if (!IsAirstream(other) || !PlayerBlower::Blowing()) return;
    RecordSource(other);
    Trigger();
}

void PlayerBlowTrigger::OnTriggerStay(Collider2D& other) {
    if (!IsAirstream(other)) return;
    RecordSource(other);
    // A stream that stays while the blower starts or stops switches the prop on and off; a trigger
    // that refused (chimes within their rest) is tried again on the next step.
    if (PlayerBlower::Blowing() && !isActive_)
        Trigger();
    else if (!PlayerBlower::Blowing() && isActive_)
        Release();
}

void PlayerBlowTrigger::OnTriggerEnd(Collider2D& other) {
    if (IsAirstream(other) && isActive_) Release();
}

// Ends the reaction when the blower stops, without depending on a stay or end callback to notice
// it.
void PlayerBlowTrigger::OnPhysicsStep() {
    if (isActive_ && !PlayerBlower::Blowing()) Release();
}

// An override has to set the flag itself or call this one; while it stays false, OnTriggerStay
// keeps calling Trigger.
void PlayerBlowTrigger::Trigger() { isActive_ = true; }

void PlayerBlowTrigger::Release() { isActive_ = false; }

KELO_REGISTER_TYPE(PlayerBlowTrigger);
