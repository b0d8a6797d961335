/*
 * Checks how a blit picks its shader passes and its copy material. The pass test works on plain
 * numbers and the log, while the material tests use the render target fixture because one of them
 * creates render textures. Slot selection and shader naming are tested as a pair: the slot chosen
 * for a source goes straight into the name lookup.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Camera/Blit.h"
#include "Tests/Runtime/Camera/CommandBuffers/CommandBufferTestSupport.h"
#include "Tests/Runtime/Graphics/RenderTargetTestSupport.h"

TEST(BlitPassRange, SelectsOnePassAllPassesOrRefuses)
{
    struct Case
    {
        int32_t passIndex;
        bool accepted;
        int32_t first, end;
    };
    // With 3 passes, -1 means the whole half-open range 0 to 3, and 2 gives 2 to 3. Index 3 is one
    // past the last pass, so it is refused just like -2.
    const Case cases[] = {{-1, true, 0, 3}, {0, true, 0, 1}, {2, true, 2, 3}, {3, false, 0, 0}, {-2, false, 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.passIndex);
        CommandBufferLogRecorder log;
        // Starting at -7 shows that both outputs are written even on refusal, where they must come
        // back as 0.
        int32_t first = -7, end = -7;
        EXPECT_EQ(c.accepted, ResolveBlitPassRange(c.passIndex, 3, "M", first, end));
        EXPECT_EQ(c.first, first);
        EXPECT_EQ(c.end, end);
        const std::string error = "Invalid pass number (" + std::to_string(c.passIndex) +
                                  ") for Graphics.Blit (Material \"M\" with 3 passes)";
        EXPECT_EQ(c.accepted ? std::vector<std::string>{} : std::vector<std::string>{error}, log.messages);
    }
}

namespace
{
class BlitMaterialSelection : public RenderTargetTest
{
};
} // namespace

TEST_F(BlitMaterialSelection, DepthFormatRenderTexturesUseTheDepthCopy)
{
    struct Case
    {
        int32_t colorFormat;
        const char* shader;
    };
    const Case cases[] = {{0, "Hidden/BlitCopy"},
                          {1, "Hidden/BlitCopyDepth"},
                          {2, "Hidden/BlitCopy"},
                          {3, "Hidden/BlitCopyDepth"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.colorFormat);
        RenderTexture& texture = NewRenderTexture();
        texture.SetColorFormat(c.colorFormat);
        EXPECT_STREQ(c.shader, GetBlitMaterialShaderName(SelectBlitMaterialSlot(&texture)));
    }
    EXPECT_STREQ("Hidden/BlitCopy", GetBlitMaterialShaderName(SelectBlitMaterialSlot(nullptr)));
}

TEST_F(BlitMaterialSelection, MissingShaderIsReportedOnEveryAttempt)
{
    ClearBlitMaterials();
    const std::string error = "Unable to blit. Shader is not yet initialized!";
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        CommandBufferLogRecorder log;
        EXPECT_EQ(nullptr, GetBlitMaterial(kBlitMaterialCopy));
        EXPECT_EQ(std::vector<std::string>{error}, log.messages);
    }
}
