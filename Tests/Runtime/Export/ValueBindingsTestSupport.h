#pragma once
#include <gtest/gtest.h>
#include <string>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Tests/Runtime/Export/InternalCallTestRuntime.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"

// The front of a managed object that owns a native record through its first field; the bindings read
// nothing else of it.
struct NativePointerWrapper
{
    ScriptingObject header;
    void* native;

    explicit NativePointerWrapper(void* pointer) : header{}, native(pointer) {}
    ScriptingObjectPtr Get() { return &header; }
};

// The runtime as the player starts it, with the engine's internal calls registered.
class ValueBindingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureInternalCallTestRuntime());
    }
};
