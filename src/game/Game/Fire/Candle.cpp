/*
 * Burns leaves that enter its trigger while lit, goes dark when the blower's stream enters, and
 * relights after a delay. LightUp and BlowOut set the burning flag and pass the change on to flame
 * and audio, either of which may be absent. BlowOut also starts the sequence that leads back to
 * LightUp.
 */
#include "Game/Fire/Candle.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Flow/PlayerApp.h"
#include "Game/Fire/CandleAudio.h"
#include "Game/Fire/CandleFlameVisual.h"
#include "Game/Leaf/Leaf.h"
#include "Game/Player/PlayerBlower.h"

using namespace Engine;

void Candle::Reflect(Archive& ar) {
    ar("reignitionDelay", reignitionDelay);
    ar("flameVisual", flameVisual);
    ar("candleAudio", candleAudio);
    ar("burnedLeafForceUp", burnedLeafForceUp);
    ar("airstreamLayer", airstreamLayer);
}

void Candle::OnTriggerBegin(Collider2D& other) {
    // A dark candle lets everything through, and cannot be blown out twice.
    if (!burning_) return;
    GameObject& go = other.gameObject();
    if (go.CompareTag(PlayerApp::Tags::Leaf))
        if (Leaf* leaf = go.GetComponent<Leaf>()) leaf->BurnAndRespawn(burnedLeafForceUp);
    // The layer alone is not enough: the blower must be blowing at the moment of entry. A stream
    // at x = 5 against a candle at x = 3 gives direction -1; equal positions give 1.
    if (PlayerBlower::Blowing() && go.Layer() == airstreamLayer) {
        // Stream from the right pushes the flame to the left.
        BlowOut(other.transform().Position().x > transform().Position().x ? -1 : 1);
    }
}

void Candle::LightUp() {
    burning_ = true;
    if (flameVisual) flameVisual->LightUp();
    if (candleAudio) candleAudio->LightUp();
}

void Candle::BlowOut(int direction) {
    burning_ = false;
    Log::Info("Candle '" + gameObject().Name() + "': blown out");
    if (flameVisual) flameVisual->BlowOut(direction);
    if (candleAudio) candleAudio->BlowOut();
    StartSequence(RelightLater());
}

Sequence Candle::RelightLater() {
    co_await WaitSeconds{reignitionDelay};
    LightUp();
}

KELO_REGISTER_TYPE(Candle).Op("LightUp", &Candle::LightUp).Op("BlowOut", &Candle::BlowOut);
