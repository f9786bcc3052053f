// libFuzzer entry of the input session target; the body is shared with the regression replay test.
#include "InputSessionTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return KeloFuzz::InputSessionInput(data, size);
}
