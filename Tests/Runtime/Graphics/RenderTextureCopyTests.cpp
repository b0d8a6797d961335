/*
 * Checks that texture copies create missing render textures first, and that a failed creation
 * stops the copy before it reaches the device. The tests compare the result of the copy with the
 * calls the recording device has counted and, for refusals, with the log.
 */
#include "Tests/Runtime/Graphics/RenderTargetTestSupport.h"
#include "Runtime/Graphics/Texture/TextureCopy.h"

// Copies make render textures on demand; one that cannot be made refuses the copy before the device
// sees anything.
TEST_F(RenderTargetTest, CopyCreatesRenderTexturesOnDemandAndRefusesOnesThatCannotBeMade)
{
    struct Case
    {
        int32_t srcWidth, dstWidth;
        const char* error;
    };
    // A width of 0 makes creation fail, so the second row breaks the source and the third the
    // destination.
    const Case cases[] = {
        {64, 64, nullptr},
        {0, 64, "Graphics.CopyTexture source render texture could not be created."},
        {64, 0, "Graphics.CopyTexture destination render texture could not be created."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.error != nullptr ? c.error : "created");
        RenderTexture& src = NewRenderTexture();
        RenderTexture& dst = NewRenderTexture();
        src.SetWidth(c.srcWidth);
        src.SetHeight(64);
        dst.SetWidth(c.dstWidth);
        dst.SetHeight(64);
        ASSERT_FALSE(src.IsCreated());
        ASSERT_FALSE(dst.IsCreated());
        // The count below must cover this case alone, not copies from earlier rows.
        m_Device.ClearCalls();
        const bool copied = CopyTexture(&src, &dst);
        EXPECT_EQ(c.error == nullptr, copied);
        EXPECT_EQ(c.error == nullptr ? 1u : 0u, m_Device.CountCalls("CopyTexture"));
        if (c.error == nullptr)
        {
            EXPECT_TRUE(src.IsCreated());
            EXPECT_TRUE(dst.IsCreated());
        }
        else
        {
            // This has to stop the test when the log is empty, because back() on an empty
            // container is undefined.
            ASSERT_FALSE(m_Log.Entries().empty());
            EXPECT_EQ(c.error, m_Log.Entries().back().message);
            // The log grows across the cases, yet a count of 1 holds because the two error texts
            // differ.
            EXPECT_EQ(1u, CountLogged(c.error));
        }
        DeleteObject(&src);
        DeleteObject(&dst);
    }
}

// The element and region forms go through the same creation step.
TEST_F(RenderTargetTest, RegionCopyFromAnUncreatedRenderTextureCreatesItFirst)
{
    RenderTexture& src = NewRenderTexture();
    RenderTexture& dst = NewRenderTexture();
    for (RenderTexture* texture : {&src, &dst})
    {
        texture->SetWidth(32);
        texture->SetHeight(32);
        texture->SetDepthFormat(0);
    }
    m_Device.ClearCalls();
    // Copies an 8 x 8 block from (4, 4) to (0, 0). It ends at 12 in the source, well inside the 32
    // x 32 texture.
    EXPECT_TRUE(CopyTextureRegion(&src, 0, 0, 4, 4, 8, 8, &dst, 0, 0, 0, 0));
    EXPECT_TRUE(src.IsCreated());
    EXPECT_TRUE(dst.IsCreated());
    EXPECT_EQ(1u, m_Device.CountCalls("CopyTextureRegion"));
}
