// libFuzzer entry of the data asset target; the body is shared with the regression replay test.
#include "DataAssetTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return KeloFuzz::DataAssetInput(data, size); }
