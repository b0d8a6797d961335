#pragma once
#include <gtest/gtest.h>
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedTransfererSetup.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Scripting/ManagedFieldTransfer/FieldTransferTestClasses.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"

// The runtime, a scripting manager over the field-transfer test image, and the transfer tables of
// every kind installed: what each field-transfer test starts from.
inline void PrepareFieldTransferTest()
{
    // Keeps the classes' registrations linked in.
    ASSERT_EQ(&TypeRecords::MonoBehaviour, MonoBehaviour::GetStaticType());
    ASSERT_EQ(&TypeRecords::Transform, Transform::GetStaticType());
    // The engine's internal calls, before the runtime starts: curves, gradients and rect offsets make
    // their engine values through them.
    InstallInternalCallTable();
    ASSERT_TRUE(EnsureScriptingTestRuntime());
    ASSERT_NE(nullptr, CreateTestMonoManager(
                           {"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", VUZ_FIELD_TRANSFER_TEST_IMAGE}, {0, 2, 0}));
    InstallManagedReferenceHooks();
    InstallManagedFieldTransfer();
    InitializeManagedTransferers();
}
