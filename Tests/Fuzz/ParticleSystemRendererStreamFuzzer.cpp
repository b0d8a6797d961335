// Lays out, writes and reads back one stream list (see ParticleSystemRendererStreamFuzzInput.h).
#include <cstdint>
#include <cstdlib>
#include "Tests/Fuzz/FuzzTypeSystem.h"
#include "Tests/Fuzz/ParticleSystemRendererStreamFuzzInput.h"
#include "Tests/Fuzz/QuietEngineLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    static const bool started = (StartFuzzTypeSystem(), true);
    (void)started;
    if (!RunParticleRendererStreamInput(data, size))
        std::abort();
    return 0;
}
