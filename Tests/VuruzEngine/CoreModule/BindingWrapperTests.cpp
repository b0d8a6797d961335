#include <gtest/gtest.h>
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"

// The managed side reaches a native implementation through the generated wrapper of its row.
TEST(BindingWrapper, ForwardsArgumentsAndResultUnchanged)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    EXPECT_EQ(Binding::Mathf_NextPowerOfTwo::Call(5), 8);
    EXPECT_EQ(Binding::Mathf_NextPowerOfTwo::Call(64), 64);
}
