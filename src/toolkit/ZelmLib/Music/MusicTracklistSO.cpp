/*
 * Registers the track list asset under the name "MusicTracklistSO".
 */
#include "ZelmLib/Music/MusicTracklistSO.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(ZelmLib::Music::MusicTracklistSO, "MusicTracklistSO");
