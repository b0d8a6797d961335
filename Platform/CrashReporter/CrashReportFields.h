#pragma once
#include <cstdint>

// Field numbers of the live report. Fields 10 to 12 are appended by the crash callback after the
// reporter's own ones; a reader skips any other field it does not know.
enum CrashReportField : uint32_t
{
    kCrashReportSignal = 1, // 1 name, 2 code, 3 address
    kCrashReportThread = 2, // 1 number, 2 crashed, 3 frame instruction pointer (repeated)
    kCrashReportImage = 3, // 1 name, 2 uuid, 3 base address, 4 size
    kCrashReportManagedException = 10, // 1 type, 2 message, 3 stack trace
    kCrashReportLogMessage = 11, // 1 message, 2 timestamp, 3 frame, 4 type
    kCrashReportUserMetadata = 12, // 1 key, 2 value
};
