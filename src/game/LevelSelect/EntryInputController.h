#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"

class Entry;
class Selector;

/// A press on the station the selector stands on confirms it.
class EntryInputController : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnPointerDown(const Engine::PointerEventData& e) override;
    /// The press, judged as step by step as the pointer hook does (overUI: the pointer is over UI).
    void Pressed(bool overUI);
    Selector* GetSelector() const;

    Engine::Handle<Entry> parentEntry;
};
