/*
 * Compares the text of a few physics scenes with a string built by hand and with the format
 * helper's own output.
 */
#include <gtest/gtest.h>
#include <string>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/FormatHelper.h"
#include "VuruzEngine/Physics2DModule/PhysicsScene2D.h"

namespace
{
// A scene's text is the engine API's formatting of its handle, negative handles included.
TEST(PhysicsScene2DText, IsTheFormatHelperTextOfTheHandle)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    for (int32_t handle : {0, 5, -12})
    {
        VuruzEngine_PhysicsScene2D scene{handle};
        const std::string text = scripting_string_to_utf8(PhysicsScene2D_ToString(&scene));
        // Handle -12 must read "(-12)". The literal pins the form, and the next check ties it to
        // FormatHelper_Format.
        EXPECT_EQ("(" + std::to_string(handle) + ")", text);
        EXPECT_EQ(scripting_string_to_utf8(FormatHelper_Format(scripting_string_new("({0})"), BoxInt32(handle))), text);
    }
}
} // namespace
