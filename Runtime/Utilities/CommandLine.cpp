#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Allocator/MemoryManager.h"
#include <cstring>
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/StringUtilities.h"

namespace
{
int s_ArgumentCount = 0;
const char* const* s_Arguments = nullptr;

bool s_BatchMode = false;
bool s_Headless = false;
bool s_NoGraphics = false;
bool s_RunningTests = false;
bool s_Automated = false;

bool IsOptionElement(const char* element, const char* name)
{
    return element[0] == '-' && StrICmp(element + 1, name) == 0;
}

// "-" alone and negative numbers are values; "-x" starts the next option. Bytes of 128 and above
// are not digits (the char may be signed, so no <cctype> here).
bool IsValueElement(const char* element)
{
    if (element[0] == '\0')
        return false;
    if (element[0] != '-' || element[1] == '\0')
        return true;
    return element[1] >= '0' && element[1] <= '9';
}

// Index of the first element after the option, or -1 when the option is absent.
int FindFirstValueIndex(const char* name)
{
    for (int i = 0; i < s_ArgumentCount; ++i)
    {
        if (IsOptionElement(s_Arguments[i], name))
            return i + 1;
    }
    return -1;
}

// Order matches LogType.
const char* const kLogTypeNames[kLogTypeCount] = {"Error", "Assert", "Warning", "Log", "Exception", "Debug"};

void ApplyStackTraceOptions()
{
    const char* value = nullptr;
    if (FindCommandLineArgument("stackTraceLogType", &value) && value != nullptr)
    {
        // Value names are compared exactly, unlike option names.
        if (std::strcmp(value, "None") == 0)
            ApplyDefaultStackTraceLogType(kStackTraceLogNone);
        else if (std::strcmp(value, "ScriptOnly") == 0)
            ApplyDefaultStackTraceLogType(kStackTraceLogScriptOnly);
        else if (std::strcmp(value, "Full") == 0)
            ApplyDefaultStackTraceLogType(kStackTraceLogFull);
    }

    const int first = FindFirstValueIndex("forceFullStacktrace");
    if (first < 0)
        return;
    for (int i = first; i < s_ArgumentCount && IsValueElement(s_Arguments[i]); ++i)
    {
        for (int type = 0; type < kLogTypeCount; ++type)
        {
            if (std::strcmp(s_Arguments[i], kLogTypeNames[type]) == 0)
                SetStackTraceLogTypeOverride(type, kStackTraceLogFull);
        }
    }
}
} // namespace

void ParseCommandLine(int argc, const char* const* argv)
{
    s_ArgumentCount = argv != nullptr && argc > 0 ? argc : 0;
    s_Arguments = argv;

    s_BatchMode = HasCommandLineArgument("batchmode");
    s_Headless = HasCommandLineArgument("headless");
    s_NoGraphics = HasCommandLineArgument("nographics");
    s_RunningTests = HasCommandLineArgument("runTests") || HasCommandLineArgument("runEditorTests");
    s_Automated = HasCommandLineArgument("automated");

    ApplyStackTraceOptions();

    // The memory manager sits below the command line; it asks for "debugallocator" through this hook.
    MemoryManagerHooks hooks = GetMemoryManager().GetHooks();
    hooks.findCommandLineOption = &FindCommandLineArgument;
    GetMemoryManager().SetHooks(hooks);
}

bool HasCommandLineArgument(const char* name)
{
    return FindFirstValueIndex(name) >= 0;
}

std::vector<core::string> GetValuesForCommandLineArgument(const char* name)
{
    std::vector<core::string> values;
    const int first = FindFirstValueIndex(name);
    if (first < 0)
        return values;
    for (int i = first; i < s_ArgumentCount && IsValueElement(s_Arguments[i]); ++i)
        values.emplace_back(s_Arguments[i]);
    return values;
}

core::string GetFirstValueForCommandLineArgument(const char* name)
{
    const char* value = nullptr;
    if (FindCommandLineArgument(name, &value) && value != nullptr)
        return core::string(value);
    return core::string();
}

bool FindCommandLineArgument(const char* name, const char** firstValue)
{
    const int first = FindFirstValueIndex(name);
    if (firstValue != nullptr)
        *firstValue =
            first >= 0 && first < s_ArgumentCount && IsValueElement(s_Arguments[first]) ? s_Arguments[first] : nullptr;
    return first >= 0;
}

bool IsBatchMode()
{
    return s_BatchMode;
}

void SetBatchMode(bool batchMode)
{
    s_BatchMode = batchMode;
}

bool IsHeadlessMode()
{
    return s_Headless;
}

bool IsNoGraphicsMode()
{
    return s_NoGraphics;
}

bool IsRunningTests()
{
    return s_RunningTests;
}

bool IsAutomated()
{
    return s_Automated;
}

bool IsRunningInteractively()
{
    return !s_BatchMode && !s_Automated && !s_RunningTests;
}

bool GetPlatformRendererSetupFlag()
{
    return false;
}

bool GetPlatformAudioOutputFlag()
{
    return false;
}
