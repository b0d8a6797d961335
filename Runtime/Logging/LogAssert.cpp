#include "Runtime/Logging/LogAssert.h"
#include <cstdio>

// Placeholder printer until the full log lands; keeps the tree linkable.
void PostLogRecord(const LogRecord& record)
{
    std::printf("%s\n", record.message);
    std::fflush(stdout);
}

void DebugStringToFile(const char* message, const char* file, int line, int mode, int instanceID)
{
    LogRecord record;
    record.message = message;
    record.file = file;
    record.line = line;
    record.mode = mode;
    record.instanceID = instanceID;
    PostLogRecord(record);
}
