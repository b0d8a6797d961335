/*
 * Checks the shader text rewrites as plain string functions, without a GL context. Each table row
 * sets some caps, patches one text and compares the whole result, so an unwanted change elsewhere
 * in the text fails too. The caps are global state read by the patch functions.
 */
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLSLPatchingGLES.h"

namespace
{
class GLSLPatchingGLESTest : public ::testing::Test
{
protected:
    void TearDown() override { ResetGraphicsCaps(); }
    GraphicsCapsGLES& Caps() { return GetGraphicsCapsForUpdate().gles; }
};

TEST_F(GLSLPatchingGLESTest, EachRewriteChangesOnlyWhatItsFlagAsksFor)
{
    struct Case
    {
        const char* name;
        // Runs on freshly reset caps, so a row names only the flags it is about.
        std::function<void(GraphicsCapsGLES&)> setCaps;
        std::function<core::string(const char*)> patch;
        const char* input;
        const char* expected;
    };
    // Binds the two flags and returns the patch function. The inner lambda captures by value
    // because it is called long after the outer one has returned.
    const auto fragment = [](bool cubeLod, bool precision) {
        return [=](const char* text) { return PatchFragmentText(text, cubeLod, precision); };
    };
    const auto vertex = [](const char* text) { return PatchVertexText(text); };
    const auto none = [](GraphicsCapsGLES&) {};
    // Some rewrites keep the text length: the precision test becomes #if 1 padded with spaces, and
    // textureCubeLodEXT trades its suffix for three spaces. The added define goes below the
    // #version and #extension lines, as GLSL wants #version ahead of everything but comments and
    // blanks. Dropping the external image extension leaves its line break, so later lines keep
    // their numbers; the same name in a comment is left alone.
    const Case cases[] = {
        {"precision retry keeps every position", none, fragment(false, true),
         "#ifdef GL_FRAGMENT_PRECISION_HIGH\nhigh\n#endif", "#if 1                            \nhigh\n#endif"},
        {"precision retry without the test", none, fragment(false, true), "precision mediump float;",
         "precision mediump float;"},
        {"cube LOD pass", [](GraphicsCapsGLES& caps) { caps.buggyTextureCubeLod = true; }, fragment(true, false),
         "a = textureCubeLodEXT(s, v, 1.0); b = textureCubeGradEXT(s, v, x, y); c = textureCube(s, v);",
         "a = textureCubeLod   (s, v, 1.0); b = textureCubeGradARB(s, v, x, y); c = textureCube(s, v);"},
        {"cube LOD names stay outside the recompile", [](GraphicsCapsGLES& caps) { caps.buggyTextureCubeLod = true; },
         fragment(false, false), "textureCubeLodEXT(s, v, 1.0)", "textureCubeLodEXT(s, v, 1.0)"},
        {"dynamic indexing", [](GraphicsCapsGLES& caps) { caps.hasDynamicIndexingES2 = true; }, fragment(false, false),
         "#define VURUZ_DYNAMIC_INDEX_ES2 0\n", "#define VURUZ_DYNAMIC_INDEX_ES2 1\n"},
        {"define after comments, version and extensions",
         [](GraphicsCapsGLES& caps) { caps.adrenoES3Workaround = true; }, fragment(false, false),
         "/* header */\n#version 300 es\n#extension GL_EXT_x : enable // why\nvoid main() {}",
         "/* header */\n#version 300 es\n#extension GL_EXT_x : enable // why\n#define VURUZ_ADRENO_ES3 1\nvoid "
         "main() {}"},
        {"external images dropped from NVIDIA vertex stages",
         [](GraphicsCapsGLES& caps) { caps.isNVIDIA = true; }, vertex,
         "#version 300 es\n#extension GL_OES_EGL_image_external : require\nvoid main() {}",
         "#version 300 es\n\nvoid main() {}"},
        {"external images without an extension line", [](GraphicsCapsGLES& caps) { caps.isNVIDIA = true; }, vertex,
         "// GL_OES_EGL_image_external\nvoid main() {}", "// GL_OES_EGL_image_external\nvoid main() {}"},
    };
    for (const Case& c : cases)
    {
        // Without this, a flag set by one row would still be on for the next.
        ResetGraphicsCaps();
        c.setCaps(Caps());
        EXPECT_EQ(std::string(c.expected), std::string(c.patch(c.input).c_str())) << c.name;
    }
}
} // namespace
