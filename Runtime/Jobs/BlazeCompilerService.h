#pragma once
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/HashTable.h"
#include "Runtime/Utilities/HashTableHashers.h"

// Native functions that ahead-of-time compiled job code looks up by name at run time.
class BlazeCompilerService
{
public:
    typedef const void* FunctionAddress;
    typedef core::hash_map<core::string, FunctionAddress, DefaultHashTableHash<core::string>,
                           DefaultHashTableEqual<core::string>, kRebuildWhenAbsent>
        FunctionTable;

    explicit BlazeCompilerService(MemLabelId label = kMemManager);

    // The process-wide service, made on first use; it always holds "blaze_abort".
    static BlazeCompilerService& Create();

    // Inserts or overwrites the entry for name.
    void AddFunction(const char* name, FunctionAddress function);
    // Adapter with the shape of an internal-call observer.
    static void AddFunctionToService(const char* name, const void* function);

    FunctionAddress Find(const char* name);
    FunctionTable& GetFunctionTable() { return m_Functions; }
    FunctionTable& GetSecondaryTable() { return m_Secondary; }

private:
    FunctionTable m_Functions;
    FunctionTable m_Secondary;
};

// Reports a managed exception raised inside a compiled job and abandons the job; never returns.
[[noreturn]] void BlazeAbort(const char* exceptionName, const char* message);
// The text BlazeAbort posts.
core::string FormatBlazeAbortMessage(const char* exceptionName, const char* message);
