#include <gtest/gtest.h>
#include <string>
#include "Modules/ScreenCapture/ScreenCapture.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "VuruzEngine/ScreenCaptureModule/ScreenCapture.h"

namespace
{
struct Recorded
{
    std::string filename;
    int32_t superSize = -1;
    int32_t stereoMode = -1;
} s_Recorded;

void RecordCaptureScreenshot(ScriptingString* filename, int32_t superSize, int32_t stereoMode)
{
    s_Recorded.filename = scripting_string_to_utf8(filename);
    s_Recorded.superSize = superSize;
    s_Recorded.stereoMode = stereoMode;
}

class ScreenCaptureApiTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(EnsureCoreModuleTestRuntime()); }
};

TEST_F(ScreenCaptureApiTest, CaptureScreenshotSendsScreenSizeAndTheLeftEye)
{
    ScopedInternalCallSlot<Binding::ScreenCapture_CaptureScreenshot> capture{&RecordCaptureScreenshot};
    for (const char* name : {"shot.png", "", "sub/dir/level 3.png"})
    {
        s_Recorded = Recorded();
        ScreenCapture_CaptureScreenshot(scripting_string_new(name));
        EXPECT_EQ(name, s_Recorded.filename);
        EXPECT_EQ(1, s_Recorded.superSize);
        EXPECT_EQ(1, s_Recorded.stereoMode);
    }
}

// Through the registered table: the request reaches the module's capture queue.
TEST_F(ScreenCaptureApiTest, TheEngineRecordsTheRequestForTheFrame)
{
    ScreenCapture_CaptureScreenshot(scripting_string_new("from-script.png"));
    EXPECT_TRUE(IsScreenshotPending());
}
} // namespace
