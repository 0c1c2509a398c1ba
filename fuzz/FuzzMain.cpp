// The libFuzzer entry of one harness; ZYL_FUZZ_TARGET names its target.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ZylFuzz::Run(&ZylFuzz::ZYL_FUZZ_TARGET, data, size);
    return 0;
}
