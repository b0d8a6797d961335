// Feeds one input three ways: as a boot.config text, and split at NUL bytes as an argument vector for
// the boot configuration and for the process command line.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Misc/BootConfig.h"
#include "Runtime/Misc/BootConfigBoolParameter.h"
#include "Runtime/Misc/BootConfigIntParameter.h"
#include "Runtime/Misc/BootConfigTextParameter.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Tests/Fuzz/QuietEngineLog.h"

namespace
{
void ReadParameters(BootConfig& config)
{
    const BootConfigIntParameter loops(config, "max-num-loops-no-job-before-going-idle", 10);
    const BootConfigBoolParameter singleThreaded(config, "force-gfx-st", false);
    const BootConfigTextParameter sync(config, "gfx-jobs-sync", nullptr);
    for (size_t index = 0; index < 3; ++index)
    {
        (void)loops.Get(index);
        (void)singleThreaded.Get(index);
        if (const char* text = sync.Get(index))
            (void)std::strlen(text);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    const std::string text(reinterpret_cast<const char*>(data), size);

    BootConfig config;
    config.ParseConfigText(text.c_str());
    ReadParameters(config);

    // Pieces between NUL bytes; the string's own terminator ends the last one.
    std::vector<const char*> arguments;
    for (size_t start = 0; start <= size; start = text.find('\0', start) + 1)
    {
        arguments.push_back(text.c_str() + start);
        if (text.find('\0', start) == std::string::npos)
            break;
    }
    config.ParseCommandLine(arguments.data(), static_cast<int>(arguments.size()));
    ReadParameters(config);
    for (const char* argument : arguments)
    {
        if (argument[0] == '-' && argument[1] != '\0' && !(argument[1] >= '0' && argument[1] <= '9') &&
            !config.HasKey(argument + 1))
            std::abort();
    }

    ParseCommandLine(static_cast<int>(arguments.size()), arguments.data());
    (void)HasCommandLineArgument("batchmode");
    (void)GetValuesForCommandLineArgument("forceFullStacktrace");
    (void)GetFirstValueForCommandLineArgument("stackTraceLogType");
    // The vector dies with this call; nothing may keep pointing into it.
    ParseCommandLine(0, nullptr);
    return 0;
}
