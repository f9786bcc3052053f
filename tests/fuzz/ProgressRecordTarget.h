#pragma once
// The progress record: the input is a stored record. A rejected record changes nothing in memory; an
// accepted one is what the game writes back, and reading that back gives the same progress.
#include "Flow/GameState.h"
#include "FuzzSupport.h"

namespace KeloFuzz {

inline int ProgressRecordInput(const uint8_t* data, size_t size) {
    Quiet();
    // Some progress to lose: a rejected record must leave it exactly as it was.
    GameState::Reset();
    Check(GameState::OverwriteWithJsonData(R"({"levelStates":{"keys":["Level01","Level02"],"values":[3,1]},)"
                                           R"("intermezzoStates":{"keys":["Intro"],"values":[1]}})"),
          "the reference record is accepted");
    const std::string before = GameState::ToJson(false);
    if (!GameState::OverwriteWithJsonData(Text(data, size))) {
        Check(GameState::ToJson(false) == before, "a rejected record changes nothing");
    } else {
        const std::string accepted = GameState::ToJson(false);
        Check(GameState::OverwriteWithJsonData(accepted), "the game reads back what it writes");
        Check(GameState::ToJson(false) == accepted, "an accepted record round-trips");
    }
    GameState::Reset();
    return 0;
}

} // namespace KeloFuzz
