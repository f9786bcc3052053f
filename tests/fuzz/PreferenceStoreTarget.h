#pragma once
// The preference store: the input is split at the first NUL into prefs.json and prefs.json.bak (no NUL:
// no backup), the store opens them, saves a value, and opens again: what was saved must be read back,
// and what was read at the first open must still be there.
#include "Engine/Platform/PreferenceStore.h"
#include "FuzzSupport.h"

namespace KeloFuzz {

inline int PreferenceStoreInput(const uint8_t* data, size_t size) {
    Quiet();
    static ScratchFolder folder("prefs");
    using Engine::PreferenceStore;
    std::string text = Text(data, size);
    folder.Empty();
    auto nul = text.find('\0');
    folder.Write("prefs.json", text.substr(0, nul));
    if (nul != std::string::npos) folder.Write("prefs.json.bak", text.substr(nul + 1));

    PreferenceStore::ResetForTests();
    PreferenceStore::Open(folder.Path().string());
    const std::string kept = PreferenceStore::GetString("kelo_fuzz_kept", "(none)");
    bool saved = PreferenceStore::SetString("kelo_fuzz_saved", "blown \"leaves\" \xC3\xA9");
    PreferenceStore::Save();

    PreferenceStore::ResetForTests();
    PreferenceStore::Open(folder.Path().string());
    if (saved) {
        Check(PreferenceStore::GetString("kelo_fuzz_saved") == "blown \"leaves\" \xC3\xA9",
              "a value saved with success is read back after reopening");
        Check(PreferenceStore::GetString("kelo_fuzz_kept", "(none)") == kept,
              "a value read at the first open survives a save and a reopen");
    }
    PreferenceStore::ResetForTests();
    return 0;
}

} // namespace KeloFuzz
