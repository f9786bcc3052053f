// libFuzzer entry of the action map target; the body is shared with the regression replay test.
#include "ActionMapTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return KeloFuzz::ActionMapInput(data, size); }
