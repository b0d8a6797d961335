#include <gtest/gtest.h>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"

// Freeing a handle twice must not hand its slot to two later owners.
TEST(GCHandleFree, ASecondFreeOfOneHandleIsIgnored)
{
    EnsureRuntimeStarted();
    ScriptingObject* first = scripting_object_new(VO2ROD_CLASS(VuruzTests_Listener));
    ScriptingObject* second = scripting_object_new(VO2ROD_CLASS(VuruzTests_Listener));
    // A weak handle to nothing reads null like a freed slot: the case a content check cannot tell apart.
    for (const bool weak : {false, true})
    {
        const uint32_t handle = weak ? scripting_gchandle_new_weakref(nullptr, false) : scripting_gchandle_new(first, false);
        scripting_gchandle_free(handle);
        scripting_gchandle_free(handle);
        const uint32_t a = weak ? scripting_gchandle_new_weakref(first, false) : scripting_gchandle_new(first, false);
        const uint32_t b = weak ? scripting_gchandle_new_weakref(second, false) : scripting_gchandle_new(second, false);
        EXPECT_NE(a, b) << (weak ? "weak" : "strong");
        EXPECT_EQ(first, scripting_gchandle_get_target(a));
        EXPECT_EQ(second, scripting_gchandle_get_target(b));
        scripting_gchandle_free(a);
        scripting_gchandle_free(b);
    }
}
