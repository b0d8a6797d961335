// Feeds one input to the audio source's readers (see AudioSourceFuzzInput.h); the sanitizers check
// that nothing reads outside the bytes or the curves.
#include <cstdint>
#include "Tests/Fuzz/AudioSourceFuzzInput.h"
#include "Tests/Fuzz/FuzzTypeSystem.h"
#include "Tests/Fuzz/QuietEngineLog.h"

namespace
{
void Setup()
{
    static const bool s_Done = []
    {
        StartFuzzTypeSystem();
        AudioSourceFuzzBodies();
        return true;
    }();
    (void)s_Done;
}

volatile float g_Sink;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    Setup();
    g_Sink = ReadAudioSourceFuzzInput(data, size);
    return 0;
}
