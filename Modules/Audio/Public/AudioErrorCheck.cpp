/*
 * Reports failed kit calls and wrong-thread calls as error log entries; the checks only report,
 * and the caller decides whether to go on.
 */
#include "Modules/Audio/Public/AudioErrorCheck.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Format.h"

const char* FMODErrorString(FMOD_RESULT result)
{
    return AudioKitErrorString(result);
}

FMOD_RESULT CheckFMODResult(FMOD_RESULT result, const char* unitPath, int line, const char* callText)
{
    // The message is built only for a failure, so a successful call costs one comparison and no
    // allocation.
    if (result != kAudioOk)
    {
        const core::string message =
            FormatString("%s(%d) : Error executing %s (%s)", unitPath, line, callText, FMODErrorString(result));
        // The record names no file of its own: the unit's path is in the text.
        DebugStringToFile(message.c_str(), "", 0, kLogModeError);
    }
    return result;
}

bool CheckIsMainThread(const char* signature)
{
    if (CurrentThreadIsMainThread())
        return true;
    const core::string message = FormatString("Function %s may only be called from main thread!", signature);
    DebugStringToFile(message.c_str(), "", 0, kLogModeError);
    return false;
}
