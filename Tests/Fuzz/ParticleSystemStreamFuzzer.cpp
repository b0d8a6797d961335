// Reads one input as the stored body of a particle system (see ParticleSystemStreamFuzzInput.h),
// checks it and writes it again.
#include <cstdint>
#include <vector>
#include "Tests/Fuzz/FuzzTypeSystem.h"
#include "Tests/Fuzz/ParticleSystemStreamFuzzInput.h"
#include "Tests/Fuzz/QuietEngineLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    static const bool started = (StartFuzzTypeSystem(), ParticleSystemStreamFuzzBase(), true);
    (void)started;
    const std::vector<uint8_t> bytes = ParticleSystemStreamFuzzBody(data, size);
    if (bytes.empty())
        return 0;
    ParticleSystem& system = NewFuzzParticleSystem();
    ReadParticleSystemStreamFuzzBody(system, bytes, (data[0] & 1) != 0);
    // The bytes only: the type tree does not depend on what was read, and making it took most of
    // each input's time.
    WrittenBytes(system, kReadWriteFromSerializedFile);
    DeleteObject(&system);
    return 0;
}
