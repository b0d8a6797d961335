/*
 * Keeps a table from names to native function addresses for compiled jobs and handles their abort.
 * The constructor registers blaze_abort, further entries come through AddFunction, and Find
 * answers lookups. When a job calls BlazeAbort, the message is posted to the log, and control then
 * jumps back into the RunGuarded call that started the job on that thread.
 */
#include "Runtime/Jobs/BlazeCompilerService.h"
#include "Runtime/Jobs/BlazeRecoverySlots.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/LazyStaticObject.h"

namespace
{
LazyStatic<BlazeCompilerService> gService(kMemManager, "BlazeCompilerService", "Managers");

const int32_t kBlazeAbortLogMode = 0x460100;
} // namespace

BlazeCompilerService::BlazeCompilerService(MemLabelId label) : m_Functions(label), m_Secondary(label)
{
    AddFunction("blaze_abort", reinterpret_cast<FunctionAddress>(&BlazeAbort));
}

BlazeCompilerService& BlazeCompilerService::Create()
{
    return gService.Get();
}

void BlazeCompilerService::AddFunction(const char* name, FunctionAddress function)
{
    const core::string key(name, m_Functions.get_memory_label());
    FunctionAddress* slot = m_Functions.FindOrInsertValue(key);
    if (slot != nullptr)
        *slot = function;
}

void BlazeCompilerService::AddFunctionToService(const char* name, const void* function)
{
    // Goes through Create, so the service is made here if this is its first use.
    Create().AddFunction(name, function);
}

BlazeCompilerService::FunctionAddress BlazeCompilerService::Find(const char* name)
{
    FunctionTable::iterator it = m_Functions.Find(core::string(name));
    // An unknown name gives null, so check the result before calling through it.
    return it == m_Functions.end() ? nullptr : it->value;
}

core::string FormatBlazeAbortMessage(const char* exceptionName, const char* message)
{
    return Format("%s: %s\nThis Exception was thrown from a job compiled with Blaze, which has limited exception "
                  "support. Turn off blaze (Jobs -> Enable Blaze Compiler) to inspect full exceptions & stacktraces.",
                  exceptionName, message);
}

// Must be called on the thread that runs the job, beneath RunGuarded: ResumeThreadSlot reads a
// thread-local slot and ends the process when it is 0.
void BlazeAbort(const char* exceptionName, const char* message)
{
    {
        const core::string text = FormatBlazeAbortMessage(exceptionName, message);
        LogRecord record;
        record.message = text.c_str();
        record.line = -1;
        record.mode = kBlazeAbortLogMode;
        PostLogRecord(record);
    }
    // The text is freed above: the abandoned frames are not unwound.
    BlazeRecoverySlots::ResumeThreadSlot();
}
