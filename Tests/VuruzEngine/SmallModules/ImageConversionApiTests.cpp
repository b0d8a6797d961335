/*
 * Checks the default arguments of the image conversion functions and that their arguments and
 * results pass through unchanged. The fixture routes the JPG encoder and the image loader to
 * recording functions, which write to the shared s_Recorded. Each test calls the short form first
 * and then the form with the argument given, so the default is told apart from a fixed value.
 */
#include <gtest/gtest.h>
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "Tests/VuruzEngine/SmallModules/RecordedEngineObject.h"
#include "VuruzEngine/ImageConversionModule/ImageConversion.h"

namespace
{
// What the engine was last asked, and what it answers.
struct Recorded
{
    ScriptingObject* texture = nullptr;
    // Neither expected quality, 75 or 20, so a call that never arrived is noticed.
    int32_t quality = -1;
    ScriptingArray* data = nullptr;
    ScriptingBool markNonReadable = -1;
    ScriptingArray* bytes = nullptr;
} s_Recorded;

ScriptingArray* RecordEncodeToJPG(ScriptingObject* texture, int32_t quality)
{
    s_Recorded.texture = texture;
    s_Recorded.quality = quality;
    return s_Recorded.bytes;
}

ScriptingBool RecordLoadImage(ScriptingObject* texture, ScriptingArray* data, ScriptingBool markNonReadable)
{
    s_Recorded.texture = texture;
    s_Recorded.data = data;
    s_Recorded.markNonReadable = markNonReadable;
    return 1;
}

class ImageConversionApiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        // Must come before the next line, because resetting the whole record also clears the
        // prepared answer. Both the array and the texture need the runtime, so they follow its
        // start.
        s_Recorded = Recorded();
        s_Recorded.bytes = scripting_array_new(VO2ROD_CLASS(System_Byte), 1, 3);
        m_Texture = NewRecordedEngineObject<VuruzEngine_Texture2D>(VO2ROD_CLASS(VuruzEngine_Texture2D));
    }

    VuruzEngine_Texture2D* m_Texture = nullptr;
    ScopedInternalCallSlot<Binding::ImageConversion_EncodeToJPG> m_Encode{&RecordEncodeToJPG};
    ScopedInternalCallSlot<Binding::ImageConversion_LoadImage> m_Load{&RecordLoadImage};
};

TEST_F(ImageConversionApiTest, EncodeToJPGWithoutAQualityEncodesAt75)
{
    // Compares addresses: the caller gets the very array the engine returned, not a copy of its
    // contents.
    EXPECT_EQ(s_Recorded.bytes, ImageConversion_EncodeToJPG(m_Texture));
    EXPECT_EQ(reinterpret_cast<ScriptingObject*>(m_Texture), s_Recorded.texture);
    EXPECT_EQ(75, s_Recorded.quality);
    // With 20 given, 20 must arrive, which shows that 75 is a default and not forced on the call.
    ImageConversion_EncodeToJPG(m_Texture, 20);
    EXPECT_EQ(20, s_Recorded.quality);
}

TEST_F(ImageConversionApiTest, LoadImageWithoutTheFlagKeepsTheTextureReadable)
{
    ScriptingArray* data = scripting_array_new(VO2ROD_CLASS(System_Byte), 1, 8);
    // The flag is omitted here and must arrive as 0; the call further down passes true and must
    // arrive as 1.
    EXPECT_TRUE(ImageConversion_LoadImage(m_Texture, data));
    EXPECT_EQ(data, s_Recorded.data);
    EXPECT_EQ(0, s_Recorded.markNonReadable);
    ImageConversion_LoadImage(m_Texture, data, true);
    EXPECT_EQ(1, s_Recorded.markNonReadable);
}
} // namespace
