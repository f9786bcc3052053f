/*
 * Declares a counter that takes its number from a linked BonusEntry.
 */
#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/TextMesh.h"

class BonusEntry;

/// The bubble over the bonus station counting the gold leaves still missing.
class BonusEntryBubble : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    // The entry must have been through Initialize by now: until then it finds no config and
    // reports 0, which hides the bubble.
    void OnFirstFrame() override { UpdateState(); }
    void UpdateState();
    void UpdateLabelValue(int remaining);
    void Hide();

    Engine::Handle<BonusEntry> parentEntry;
    Engine::Handle<Engine::GameObject> visual;
    Engine::Handle<Engine::GameObject> canvas;
    Engine::Handle<Engine::TextMesh> label;
};
