// Feeds one input as a bundle's Info.plist. A list either gives its values or none at all, and
// reading it again gives the same answer.
#include <cstdint>
#include <cstdlib>
#include "Platform/Foundation/InfoPlist.h"
#include "Tests/Fuzz/QuietEngineLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    const char* text = reinterpret_cast<const char*>(data);
    InfoPlist first;
    const bool parsed = first.Parse(text, size);
    if (!parsed && !first.IsEmpty())
        std::abort();
    InfoPlist second;
    if (second.Parse(text, size) != parsed)
        std::abort();
    return 0;
}
