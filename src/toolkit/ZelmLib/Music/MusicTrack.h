#pragma once
#include <cstdint>

namespace ZelmLib::Music {

/// Tracks of the track list, by index; None plays nothing.
enum class MusicTrack : int32_t {
    None = -1,
    Track4 = 0,
    Track9 = 1,
    Track10 = 2,
    Track11 = 3,
    Track13 = 4,
    Track14 = 5,
    LevelSelect2 = 6,
    DevcatkoSeSirkami = 7,
    Koleda6 = 8,
};

} // namespace ZelmLib::Music
