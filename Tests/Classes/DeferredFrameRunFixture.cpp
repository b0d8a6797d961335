/*
 * Turns a scene description into a decoded frame through files in the test's folder: source,
 * bundle, player run, then PNG.
 */
#include "Tests/Classes/DeferredFrameRunFixture.h"
#include "Tests/Fixtures/Graphics/PngFileDecoding.h"
#include "Tests/Runtime/Utilities/TestFiles.h"

void DeferredFrameRunFixture::RenderFrame(const std::string& description, const std::string& field,
                                          const std::string& replacement, ImageBuffer& image)
{
    const std::string source = m_Folder / "source.json";
    ASSERT_TRUE(WriteTestFile(source, description));
    WriteBundle(source, field, replacement);
    // A fatal assertion in a called function ends only that function, so it is checked here before
    // the player runs.
    if (HasFatalFailure())
        return;
    m_Run = Run("'" + Bundle() + "' -frames 3 --presented 3 shown.png");
    ASSERT_EQ(0, m_Run.exitCode) << m_Run.output;
    EXPECT_EQ(0, CountOf(m_Run.output, "Failed to")) << m_Run.output;
    EXPECT_EQ(0, CountOf(m_Run.output, "Unable to blit")) << m_Run.output;
    DecodePngFile(m_Folder / "shown.png", image);
    ASSERT_TRUE(image.IsValid()) << m_Run.output;
    // Callers read fixed places, such as column 562 + 351 = 913, so another size is fatal.
    ASSERT_EQ(1125, image.GetWidth());
    ASSERT_EQ(2436, image.GetHeight());
}
