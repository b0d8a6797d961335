// Feeds one input as a Metal compute blob: the parse takes the thread-group size from the last twelve
// bytes or refuses the blob, and the source before them compiles or fails without reading past it.
#include "Platform/Metal/MetalDevice.h"
#include "Runtime/GfxDevice/metal/ComputeProgramMetal.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/metal/MetalGlobals.h"
#include "Tests/Fuzz/QuietEngineLog.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    if (!gMetalDevice)
        gMetalDevice = std::make_shared<MTLDevice>(MTLDeviceSettings());
    size_t sourceLength = 0;
    uint32_t threads[3] = {};
    const bool parsed = ParseComputeProgramBlob(data, size, sourceLength, threads);
    if (parsed != (size >= 12))
        std::abort();
    if (!parsed)
        return 0;
    uint32_t last = 0;
    std::memcpy(&last, data + size - 4, 4);
    if (sourceLength != size - 12 || threads[2] != last)
        std::abort();
    CompileMetalLibrary(reinterpret_cast<const char*>(data), sourceLength, kMetalIdentityRemap);
    return 0;
}
