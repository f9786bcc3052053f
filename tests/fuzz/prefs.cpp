// libFuzzer entry of the prefs target; the body is shared with the regression replay test.
#include "PreferenceStoreTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return KeloFuzz::PreferenceStoreInput(data, size);
}
