#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/XRScriptingClasses.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/XRModule/XRModuleImage.h"

namespace
{
// The engine's look-up into the XR image, as a player whose bundle lists it makes it.
class XRInputTrackingApiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        const std::vector<std::string> images = {"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", VUZ_XR_MODULE_IMAGE};
        ASSERT_NE(nullptr, CreateTestMonoManager(images, {0, 2, 2}));
    }
    void TearDown() override { DestroyTestMonoManager(); }

    // The exception's class name, empty when none was thrown.
    std::string Deliver(int32_t eventType)
    {
        ScriptingInvocation invocation(GetXRScriptingClasses().inputTracking_InvokeTrackingEvent);
        invocation.AddEnum(eventType);
        invocation.AddEnum(4);
        invocation.AddInt64(int64_t(1) << 40);
        invocation.AddBoolean(true);
        invocation.SetLogException(false);
        ScriptingExceptionPtr exception = nullptr;
        invocation.Invoke(&exception);
        return exception != nullptr ? scripting_class_get_name(scripting_object_get_class(exception)) : "";
    }
};

TEST_F(XRInputTrackingApiTest, TheTrackingEntryPointTakesTheFourKindsAndRefusesOthers)
{
    TestLogRecorder log; // the image has no subsystem classes, whose rows complain
    CleanupXRScriptingClasses();
    ASSERT_NE(nullptr, GetXRScriptingClasses().inputTracking);
    ASSERT_NE(nullptr, GetXRScriptingClasses().inputTracking_InvokeTrackingEvent);
    for (int32_t eventType = 0; eventType < 4; ++eventType)
        EXPECT_EQ("", Deliver(eventType)) << eventType;
    EXPECT_EQ("ArgumentException", Deliver(4));
    EXPECT_EQ("ArgumentException", Deliver(-1));
}
} // namespace
