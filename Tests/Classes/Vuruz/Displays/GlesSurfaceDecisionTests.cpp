/*
 * Checks which GL calls the surface code chooses, as text, on a GL that records calls instead of
 * drawing. A test installs the recording functions, initialises the helper with an API and a set
 * of extension answers, runs the surface functions by hand and compares the recorded lines. The
 * log, the installed functions and the helper's flags are shared, so the log is cleared before the
 * part under test and the rest is put back at the end.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Classes/Vuruz/GlesHelper.h"
#include "Platform/EAGL/EAGLContext.h"
#include "Platform/EAGL/RecordingGL.h"

namespace
{
// One row of the table: the API and extension answer that go in, and the calls expected word for
// word. An empty list means that no such call may be made.
struct Case
{
    const char* name;
    int32_t api;
    bool discardExtension;
    std::vector<std::string> storage;
    std::vector<std::string> resolve;
    // Every discard of the present, in order.
    std::vector<std::string> discards;
};

// Which calls a 4-sample surface of equal sizes makes, per API and discard extension, on a GL that only
// records. Equal sizes: the multisampled framebuffer resolves straight into the system one.
TEST(GlesSurfaceDecisionTest, MultisampledStorageResolveAndDiscardFollowTheAPIAndTheFlags)
{
    // Pieces of recorded lines. depthStencil begins with a space so that it can be joined to a
    // target or to another attachment.
    const std::string readFB = "0x8CA8", framebuffer = "0x8D40";
    const std::string depthStencil = " 0x8D00 0x8D20";
    const std::vector<Case> cases = {
        {"ES3", apiOpenGLES3, true, {"glRenderbufferStorageMultisample 4 0x8058 32 24"}, {"glBlitFramebuffer 32 24 0x4000"},
         {"glInvalidateFramebuffer " + readFB + depthStencil, "glInvalidateFramebuffer " + readFB + " 0x8CE0" + depthStencil,
          "glInvalidateFramebuffer " + framebuffer + depthStencil}},
        {"ES2 without discard", apiOpenGLES2, false, {"glRenderbufferStorageMultisampleAPPLE 4 0x8058 32 24"},
         {"glResolveMultisampleFramebufferAPPLE"}, {}},
        {"ES2 with discard", apiOpenGLES2, true, {"glRenderbufferStorageMultisampleAPPLE 4 0x8058 32 24"},
         {"glResolveMultisampleFramebufferAPPLE"},
         {"glDiscardFramebufferEXT " + readFB + depthStencil, "glDiscardFramebufferEXT " + readFB + " 0x8CE0" + depthStencil,
          "glDiscardFramebufferEXT " + framebuffer + depthStencil}},
    };
    SetGlesHelperGLFunctions(GetRecordingGLFunctions());
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        const bool discard = test.discardExtension;
        // Reports every extension as present except the discard one, which follows the row.
        InitRenderingGLES(test.api, [discard](const char* name) {
            return std::string(name) != "GL_EXT_discard_framebuffer" || discard;
        });
        // Only the ES 2 rows get a context of their own; the ES 3 row runs with a null one.
        EAGLContext* context = test.api == apiOpenGLES2 ? EAGLContext::Create(EAGLContext::kEAGLRenderingAPIOpenGLES2)
                                                        : nullptr;
        // Reads as: if the row is ES 2, its context must have been made.
        ASSERT_TRUE(test.api != apiOpenGLES2 || context != nullptr);
        // Drops what initialisation recorded, so the log starts with the surface's own calls.
        ResetRecordedGLCalls();
        EAGLDrawable layer;
        VuruzDisplaySurfaceGLES surface = {};
        surface.layer = &layer;
        surface.context = context;
        surface.systemWidth = surface.targetWidth = 32;
        surface.systemHeight = surface.targetHeight = 24;
        surface.sampleCount = 4;
        CreateSystemRenderingSurfaceGLES(&surface);
        CreateRenderingSurfaceGLES(&surface);
        // Without scaling there is no separate target, and so no texture to hold it either.
        EXPECT_EQ(0u, surface.targetFramebuffer);
        EXPECT_TRUE(FindRecordedGLCalls("glGenTextures").empty());
        // The search text also finds the APPLE call, whose name begins the same way; the full line
        // in the row tells the two apart.
        EXPECT_EQ(test.storage, FindRecordedGLCalls("glRenderbufferStorageMultisample"));

        // Cleared again so that the lists below hold the present alone.
        ResetRecordedGLCalls();
        PreparePresentGLES(&surface);
        // The first framebuffer bound for drawing must be the system one: the samples resolve
        // straight into it.
        const std::vector<std::string> draws = FindRecordedGLCalls("glBindFramebuffer 0x8CA9");
        ASSERT_FALSE(draws.empty());
        EXPECT_EQ("glBindFramebuffer 0x8CA9 " + std::to_string(surface.systemFramebuffer), draws.front());
        // Both kinds of resolve go into one list, so a row also fails when the other API's call
        // turns up beside the expected one.
        std::vector<std::string> resolve = FindRecordedGLCalls("glBlitFramebuffer");
        for (const std::string& call : FindRecordedGLCalls("glResolveMultisampleFramebufferAPPLE"))
            resolve.push_back(call);
        EXPECT_EQ(test.resolve, resolve);
        std::vector<std::string> discards;
        // Walks the whole log once instead of searching per name, which keeps the order across
        // both names. Each name is 23 characters long, hence the length compared.
        for (const std::string& call : GetRecordedGLCalls())
            if (call.compare(0, 23, "glDiscardFramebufferEXT") == 0 || call.compare(0, 23, "glInvalidateFramebuffer") == 0)
                discards.push_back(call);
        EXPECT_EQ(test.discards, discards);

        // No depth buffer was made in this test, so only the other two are destroyed.
        DestroyRenderingSurfaceGLES(&surface);
        DestroySystemRenderingSurfaceGLES(&surface);
        delete context;
    }
    // The recorder is taken out before the helper is initialised again for later tests.
    SetGlesHelperGLFunctions(nullptr);
    InitRenderingGLES(apiOpenGLES3);
}

TEST(GlesSurfaceDecisionTest, WithoutTheMultisampleExtensionNoMultisampledBufferIsMade)
{
    SetGlesHelperGLFunctions(GetRecordingGLFunctions());
    // No extension at all, so the four samples asked for below cannot be honoured.
    InitRenderingGLES(apiOpenGLES2, [](const char*) { return false; });
    ResetRecordedGLCalls();
    EAGLDrawable layer;
    VuruzDisplaySurfaceGLES surface = {};
    surface.layer = &layer;
    surface.systemWidth = surface.targetWidth = 32;
    surface.systemHeight = surface.targetHeight = 24;
    surface.sampleCount = 4;
    CreateSystemRenderingSurfaceGLES(&surface);
    CreateRenderingSurfaceGLES(&surface);
    CreateSharedDepthbufferGLES(&surface);
    PreparePresentGLES(&surface);
    EXPECT_EQ(0u, surface.msaaFramebuffer);
    EXPECT_TRUE(FindRecordedGLCalls("glRenderbufferStorageMultisample").empty());
    // Plain depth without packed stencil, on the system framebuffer.
    EXPECT_EQ((std::vector<std::string>{"glRenderbufferStorage 0x81A6 32 24"}),
              FindRecordedGLCalls("glRenderbufferStorage 0x81A6"));
    EXPECT_TRUE(FindRecordedGLCalls("glFramebufferRenderbuffer 0x8D40 0x8D20").empty());
    // The beginning of the name is enough to catch a resolve call of any kind.
    EXPECT_TRUE(FindRecordedGLCalls("glResolve").empty());
    DestroySharedDepthbufferGLES(&surface);
    DestroySystemRenderingSurfaceGLES(&surface);
    SetGlesHelperGLFunctions(nullptr);
    InitRenderingGLES(apiOpenGLES3);
}
} // namespace
