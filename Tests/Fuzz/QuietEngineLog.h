#pragma once
// Nearly every fuzz input is damaged, and the engine reports each one it refuses: printed, the
// reports fill hundreds of megabytes within minutes and slow the run. A crash or a failed check of
// the harness still shows, on libFuzzer's own stream.
#include <cstdarg>
#include "Runtime/Logging/LogAssert.h"

inline bool DropEngineLogText(LogType, const char*, va_list)
{
    return false;
}

// Called first thing in the fuzz callback, so that the start-up on the first input is quiet too;
// later calls cost a check of an initialised static.
inline void QuietEngineLog()
{
    static const bool s_Quiet = (SetPrintHook(&DropEngineLogText), true);
    (void)s_Quiet;
}
