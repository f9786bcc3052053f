/*
 * Chooses which parts of a station's marker show, the disc and the path leading to it, and leaves
 * the drawing to those two components. Initialize must run before SetState, which looks up the
 * level and the config through the stored parent.
 */
#include "LevelSelect/EntryBottomMarker.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "LevelSelect/Entry.h"
#include "LevelSelect/EntryBottomMarkerPath.h"
#include "LevelSelect/EntryBottomMarkerVertex.h"
#include "LevelSelect/LevelSelect.h"
#include "LevelSelect/Stations.h"
#include <string>

KELO_REGISTER_TYPE(EntryBottomMarker);

void EntryBottomMarker::Reflect(Engine::Archive& ar) {
    ar("vertex", vertex);
    ar("pathFromPrevious", pathFromPrevious);
}

void EntryBottomMarker::Initialize(Entry* parent, int index) {
    parentEntry.Reset(parent);
    // Indices start at 0 and labels at 1, so index 0 reads "1".
    if (vertex) vertex->SetLabel(std::to_string(index + 1));
    Stations* row = parent ? parent->GetStations() : nullptr;
    if (pathFromPrevious) pathFromPrevious->Initialize(row ? row->levelSpacing : 0.f);
}

// The order of the tests matters. Pending hides both parts whatever else holds, and the first
// level is caught before justOpened, so its disc appears at once without an introduction.
void EntryBottomMarker::SetState(LevelSO::State state, bool justOpened) {
    Entry* entry = parentEntry.Get();
    LevelSelect* ls = entry ? entry->GetLevelSelect() : nullptr;
    GameConfigSO* config = ls ? ls->GetGameConfig() : nullptr;
    LevelSO* level = entry ? entry->LevelDef() : nullptr;
    auto show = [this](bool vertexShown, bool pathShown) {
        if (vertex) vertexShown ? vertex->ShowImmediate() : vertex->Hide();
        if (pathFromPrevious) pathShown ? pathFromPrevious->Show() : pathFromPrevious->Hide();
    };
    if (state == LevelSO::State::Pending) {
        show(false, false);
    } else if (config && level && config->FirstLevel() == level) {
        show(true, false); // nothing precedes the first entry
    } else if (justOpened) {
        // Both introductions start now and each waits out its own preDelay. The path's callback is
        // empty because nothing follows it here.
        if (vertex) vertex->Introduce();
        if (pathFromPrevious) pathFromPrevious->Introduce([] {});
    } else if (!config || level != config->bonusLevel.Get() || (entry && entry->IsEnterable())) {
        show(true, true);
    } else {
        show(false, false); // the revealed bonus entry that cannot be entered yet
    }
}
