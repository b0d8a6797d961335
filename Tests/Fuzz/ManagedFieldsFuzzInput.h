#pragma once
// The managed runtime and the classes of ManagedFieldsFuzzer, shared by the fuzzer and its seed
// writer. Input: byte 0 picks the class, the rest is the stored fields of an instance.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>
#include "Runtime/File/BlockMemoryCacheWriter.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldsTransfer.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedTransfererSetup.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Tests/Fuzz/FuzzSetUp.h"
#include "Tests/Fuzz/ManagedFieldBytes.h"
#include "Tests/Runtime/Scripting/ManagedFieldTransfer/FieldTransferTestClasses.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "Tools/DataTool/SerializedFileWriter.h"

// Starts the runtime on the first call; false when it cannot start.
inline bool StartManagedFieldsFuzzRuntime()
{
    static const bool s_Ready = []
    {
        // The runtime's metadata folder goes under TMPDIR: into the scratch folder, which the run removes.
        const std::string& scratch = FuzzScratchFolder();
        if (scratch.empty() || ::setenv("TMPDIR", scratch.c_str(), 1) != 0 || !EnsureScriptingTestRuntime())
            return false;
        if (CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", VUZ_FIELD_TRANSFER_TEST_IMAGE},
                                  {0, 2, 0}) == nullptr)
            return false;
        InitializeManagedTransferers();
        return true;
    }();
    return s_Ready;
}

constexpr uint8_t kManagedFieldsFuzzClassCount = 4;

// Every fixed row and its array, strings; lists and arrays of values, classes and strings; a class
// with references; a chain of references.
inline ScriptingClassPtr ManagedFieldsFuzzClass(uint8_t index)
{
    const ScriptingClassPtr classes[kManagedFieldsFuzzClassCount] = {
        VO2ROD_CLASS(FieldTests_Rows), VO2ROD_CLASS(FieldTests_Collections), VO2ROD_CLASS(FieldTests_Example),
        VO2ROD_CLASS(FieldTests_Chain)};
    return classes[index % kManagedFieldsFuzzClassCount];
}

// The instance's fields as the binary writer stores them.
inline std::vector<uint8_t> WriteManagedFieldsForFuzz(ScriptingObjectPtr instance)
{
    return WriteManagedFieldBytes(instance);
}
