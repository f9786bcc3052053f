// libFuzzer entry of the progress target; the body is shared with the regression replay test.
#include "ProgressRecordTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return KeloFuzz::ProgressRecordInput(data, size);
}
