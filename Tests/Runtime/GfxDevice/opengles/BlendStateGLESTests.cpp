/*
 * Checks how a blend description is turned into GL enums, an equation class for each target and
 * one blending flag for the whole state. Nothing here calls GL, so no context is needed. Tests
 * start from a neutral description and change single fields, so a different result can be traced
 * to its field.
 */
#include <gtest/gtest.h>
#include "Runtime/GfxDevice/opengles/BlendStateGLES.h"
#include "Runtime/GfxDevice/opengles/GLESIncludes.h"

namespace
{
BlendStateGLES::Source PassThrough()
{
    BlendStateGLES::Source source = {};
    // Factor codes 1 and 0 become GL_ONE and GL_ZERO, which with equation 0 writes the source
    // unchanged.
    for (BlendStateGLES::Target& target : source.targets)
        target = {0xF, 1, 0, 1, 0, 0, 0};
    return source;
}

TEST(BlendStateGLESTest, OneZeroAddEverywhereLeavesBlendingOff)
{
    const BlendStateGLES state = MakeBlendStateGLES(PassThrough());
    EXPECT_FALSE(state.blendingEnabled);
    EXPECT_EQ(GL_ONE, state.gl[0].sourceFactor);
    EXPECT_EQ(GL_ZERO, state.gl[7].destinationAlphaFactor);
}

TEST(BlendStateGLESTest, EquationClassMarksMinMaxAndAdvanced)
{
    BlendStateGLES::Source source = PassThrough();
    source.targets[2].alphaEquation = 4; // max
    source.targets[5].colorEquation = 21; // multiply
    source.targets[6].sourceFactor = 5; // source alpha
    const BlendStateGLES state = MakeBlendStateGLES(source);
    EXPECT_TRUE(state.blendingEnabled);
    EXPECT_EQ(GL_MAX, state.gl[2].alphaEquation);
    EXPECT_EQ(BlendStateGLES::kEquationMinMax, state.gl[2].equationClass);
    EXPECT_EQ(GL_MULTIPLY_KHR, state.gl[5].colorEquation);
    EXPECT_EQ(BlendStateGLES::kEquationAdvanced, state.gl[5].equationClass);
    EXPECT_EQ(GL_SRC_ALPHA, state.gl[6].sourceFactor);
    // The class belongs to its own target: those set on targets 2 and 5 must not spread to target
    // 0.
    EXPECT_EQ(0, state.gl[0].equationClass);
}
} // namespace
