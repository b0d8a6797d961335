// Program blob entries and decompressed blobs come from asset files. The input is read both as one
// blob entry and as a whole decompressed blob, from a heap block of exactly its size, so any read
// past it is caught; every range handed out must lie inside the input.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include "Runtime/Shaders/GpuPrograms/SubProgramBlobReader.h"
#include "Runtime/Shaders/ShaderBlob.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fuzz/QuietEngineLog.h"

namespace
{
// On the first input, once every unit's start-up node is registered.
void EnsureStarted()
{
    static const bool s_Started = []
    {
        RunStaticInitializers();
        return true;
    }();
    (void)s_Started;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    EnsureStarted();
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size == 0 ? 1 : size]);
    if (size != 0)
        std::memcpy(copy.get(), data, size);
    const uint8_t* begin = copy.get();

    (void)PeekSubProgramBlobType(begin, size);
    const SubProgramBlobContents contents = ReadSubProgramFromBlob(begin, begin + size);
    if (contents.program != nullptr && contents.codeOffset + contents.codeLength > size)
        std::abort();

    for (uint32_t index = 0; index < 64; ++index)
    {
        const uint8_t* entry = nullptr;
        uint32_t length = 0;
        if (!GetSubProgramBlob(begin, size, index, entry, length))
            continue;
        if (entry < begin || static_cast<size_t>(entry - begin) + length > size)
            std::abort();
        (void)ReadSubProgramFromBlob(entry, entry + length);
    }
    return 0;
}
