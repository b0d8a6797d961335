// Feeds one input as a Metal vertex program blob. Whatever the bytes, the program is made; either it
// keeps the blob's entry name and source, or it stays as constructed.
#include "Platform/Metal/MetalDevice.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/metal/MetalGlobals.h"
#include "Tests/Fuzz/QuietEngineLog.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    if (!gMetalDevice)
        gMetalDevice = std::make_shared<MTLDevice>(MTLDeviceSettings());
    std::unique_ptr<GpuProgramMetal> program(GpuProgramMetal::Create(GpuProgramMetal::kProgramTypeVertex, data, size));
    if (!program)
        std::abort();
    if (program->GetSource().size() > size || program->GetEntryName().size() >= size + 1)
        std::abort();
    return 0;
}
