// libFuzzer entry of the scene target; the body is shared with the regression replay test.
#include "SceneTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return KeloFuzz::SceneInput(data, size); }
