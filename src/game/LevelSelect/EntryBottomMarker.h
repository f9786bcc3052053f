#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Flow/LevelSO.h"

class Entry;
class EntryBottomMarkerPath;
class EntryBottomMarkerVertex;

/// The numbered disc under a station and the path drawn to it from the previous one.
class EntryBottomMarker : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void Initialize(Entry* parentEntry, int index);
    void SetState(LevelSO::State state, bool justOpened);

    Engine::Handle<EntryBottomMarkerVertex> vertex;
    Engine::Handle<EntryBottomMarkerPath> pathFromPrevious;
    Engine::Handle<Entry> parentEntry;
};
