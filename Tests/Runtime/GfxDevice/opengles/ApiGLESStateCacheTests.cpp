/*
 * Drives the GLES API wrapper on a live ES 3 context and checks when its state cache passes a call
 * on to GL and when it drops it. A test brings the wrapper to a known state, builds a
 * GLCallCounter only after that, so that the set-up is not counted, and then repeats or varies a
 * request. Where a count proves too little, the test reads the state back through api.gl, which
 * goes round the cache. Calls made through api.gl are unknown to the cache, so a test that makes
 * them must leave GL in a state the next wrapper call can start from.
 */
#include <functional>
#include <vector>
#include "Platform/EAGL/EAGLContext.h"
#include "Runtime/GfxDevice/opengles/StencilStateGLES.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestSupport.h"

namespace
{
// The GL entry point is a plain function pointer, so its replacement can carry no state; the
// record and the real function live here instead. The list outlasts a test and has to be cleared
// before use.
std::vector<std::pair<GLenum, GLuint>> s_FramebufferBinds;
PFNGLBINDFRAMEBUFFERPROC s_RealBindFramebuffer;
void RecordBindFramebuffer(GLenum target, GLuint name)
{
    s_FramebufferBinds.emplace_back(target, name);
    // Forwarding keeps GL's real binding in step with what the wrapper believes it has bound.
    s_RealBindFramebuffer(target, name);
}

class ApiGLESStateCacheTest : public GLESTestBase
{
protected:
    void SetUp() override { InitApi(3); }
};

TEST_F(ApiGLESStateCacheTest, RedundantEnableIssuesOneCall)
{
    GLCallCounter counter(api);
    api.Enable(kGLESCapBlend);
    api.Enable(kGLESCapBlend);
    EXPECT_EQ(1, counter.Count(glcount::k_glEnable));
    // The total also rules out any other call, such as a query made before the enable.
    EXPECT_EQ(1, counter.Total());
    EXPECT_TRUE(api.gl.glIsEnabled(GL_BLEND));
    api.Disable(kGLESCapBlend);
    api.Disable(kGLESCapBlend);
    EXPECT_EQ(1, counter.Count(glcount::k_glDisable));
}

TEST_F(ApiGLESStateCacheTest, InvalidCacheIssuesEveryCall)
{
    api.Enable(kGLESCapBlend);
    ApiGLES fresh; // never reset: its cache is not valid
    // Sharing the function table makes both wrappers act on one context, where blending is already
    // on. Both calls below are redundant for GL, yet both must go out, because a cache that is not
    // valid may not vouch for anything.
    fresh.gl = api.gl;
    GLCallCounter counter(fresh);
    fresh.Enable(kGLESCapBlend);
    fresh.Enable(kGLESCapBlend);
    EXPECT_EQ(2, counter.Count(glcount::k_glEnable));
}

TEST_F(ApiGLESStateCacheTest, ResetLeavesDefaultFramebufferBound)
{
    GLCallCounter counter(api);
    api.BindFramebuffer(0, context.defaultFramebuffer);
    // The pair is spelled out here as name 0 owned by the current context, and must match what the
    // reset recorded for this target too.
    api.BindFramebuffer(1, GLESObjectPair{0, api.GetCurrentContext()});
    EXPECT_EQ(0, counter.Total());
}

TEST_F(ApiGLESStateCacheTest, ForeignFramebufferIsBoundAsInvalidName)
{
    // This test never makes the second context current. It serves only as an owner that differs
    // from the current one.
    EAGLContext* other = EAGLContext::Create(EAGLContext::kEAGLRenderingAPIOpenGLES3, GLESContext_MainEAGLContext());
    ASSERT_NE(nullptr, other);
    const GLESObjectPair foreign = {7, reinterpret_cast<GLESContextHandle>(other)};
    s_FramebufferBinds.clear();
    s_RealBindFramebuffer = api.gl.glBindFramebuffer;
    api.gl.glBindFramebuffer = &RecordBindFramebuffer;
    // Framebuffer names are not shared between contexts, so name 7 could mean another object here.
    // The wrapper passes 0xFFFFFFFF to GL in its place.
    api.BindFramebuffer(0, foreign);
    // The real function goes back before the counter is built, so that the recorder is out of the
    // path for the second bind.
    api.gl.glBindFramebuffer = s_RealBindFramebuffer;
    ASSERT_EQ(1u, s_FramebufferBinds.size());
    EXPECT_EQ(0xFFFFFFFFu, s_FramebufferBinds[0].second);
    // The cache holds the pair, so binding it again issues nothing.
    GLCallCounter counter(api);
    api.BindFramebuffer(0, foreign);
    EXPECT_EQ(0, counter.Total());
    delete other;
}

TEST_F(ApiGLESStateCacheTest, UnchangedVertexAttribRecordIsSkipped)
{
    GLuint buffer = api.CreateGLBuffer(kGLESBufferSlotArray, 64, nullptr, GL_STATIC_DRAW);
    GLCallCounter counter(api);
    api.SetVertexAttrib(0, buffer, 0, 3, 12, 0);
    // How many calls a first set takes is left open. If it took three, the total must still be
    // three after the second.
    const int first = counter.Total();
    EXPECT_GT(first, 0);
    api.SetVertexAttrib(0, buffer, 0, 3, 12, 0);
    EXPECT_EQ(first, counter.Total());
    api.DeleteGLBuffer(buffer);
}

// GL may hand a deleted buffer's name to the next buffer it makes; an attribute then set with that name
// must be pointed at it again, as GL detached the deleted one.
TEST_F(ApiGLESStateCacheTest, AttributeIsRepointedAfterItsBufferIsDeleted)
{
    GLuint buffer = api.CreateGLBuffer(kGLESBufferSlotArray, 64, nullptr, GL_STATIC_DRAW);
    const GLuint name = buffer;
    api.SetVertexAttrib(0, buffer, 0, 3, 12, 0);
    api.DeleteGLBuffer(buffer);
    // The same name, as a reused one would come back.
    GLuint reused = name;
    // Binding an unused name creates the buffer in ES, which makes the reuse certain instead of
    // leaving it to the driver. Going through api.gl keeps the cache from noticing.
    api.gl.glBindBuffer(GL_ARRAY_BUFFER, reused);
    api.gl.glBufferData(GL_ARRAY_BUFFER, 64, nullptr, GL_STATIC_DRAW);
    // With the buffer left bound, a pointer call that forgot to bind it would still pick up the
    // right one and the test would prove nothing.
    api.gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    GLCallCounter counter(api);
    api.SetVertexAttrib(0, reused, 0, 3, 12, 0);
    EXPECT_GT(counter.Total(), 0);
    GLint bound = 0;
    // The count shows that something was issued; this query shows that attribute 0 really points
    // at the new buffer.
    api.gl.glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(GLint(name), bound);
    api.DeleteGLBuffer(reused);
}

// The attribute generation moves with every change that can leave attributes other than they were.
TEST_F(ApiGLESStateCacheTest, AttributeGenerationMovesWhenAttributesMayHaveChanged)
{
    GLuint buffer = api.CreateGLBuffer(kGLESBufferSlotArray, 64, nullptr, GL_STATIC_DRAW);
    // No attribute uses this buffer. Deleting it must move the generation all the same, since the
    // generation answers for changes that might matter.
    GLuint doomed = api.CreateGLBuffer(kGLESBufferSlotArray, 64, nullptr, GL_STATIC_DRAW);
    api.SetVertexAttrib(0, buffer, 0, 3, 12, 0);
    const GLESObjectPair own = context.vertexArray;
    GLESObjectPair made = api.GenVertexArray();
    struct Case
    {
        const char* name;
        std::function<void()> change;
        bool moves;
    };
    // The rows share state and depend on their order. The first repeats the record set above, the
    // disable needs attribute 2 from the row before it, and returning to the own vertex array is a
    // change only because the previous row bound the other one.
    const std::vector<Case> cases = {
        {"the same record", [&] { api.SetVertexAttrib(0, buffer, 0, 3, 12, 0); }, false},
        {"the same vertex array", [&] { api.BindVertexArray(own); }, false},
        {"the same context", [&] { api.SetCurrentContext(api.GetCurrentContext()); }, false},
        {"another offset", [&] { api.SetVertexAttrib(0, buffer, 0, 3, 12, 4); }, true},
        {"another attribute", [&] { api.SetVertexAttrib(2, buffer, 0, 2, 8, 0); }, true},
        {"a disable", [&] { api.DisableVertexAttrib(2); }, true},
        {"another vertex array", [&] { api.BindVertexArray(made); }, true},
        {"the own vertex array again", [&] { api.BindVertexArray(own); }, true},
        {"a deleted buffer", [&] { api.DeleteGLBuffer(doomed); }, true},
        {"a reset", [&] { api.ResetState(context); }, true},
    };
    for (const Case& test : cases)
    {
        const uint32_t before = api.GetVertexAttribGeneration();
        test.change();
        // Only a difference counts, not its size: going from 5 to 7 passes just as 5 to 6 does.
        EXPECT_EQ(test.moves, api.GetVertexAttribGeneration() != before) << test.name;
    }
    api.gl.glDeleteVertexArrays(1, &made.name);
    api.DeleteGLBuffer(buffer);
}

TEST_F(ApiGLESStateCacheTest, ZeroStrideSetsConstantAttribute)
{
    api.SetVertexAttrib(1, 0, 0, 3, 0, 0);
    // Starting at -1 keeps a query that writes nothing from passing as a disabled array.
    GLint enabled = -1;
    api.gl.glGetVertexAttribiv(1, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(0, enabled);
    GLfloat value[4] = {};
    PFNGLGETVERTEXATTRIBFVPROC getFloat =
        reinterpret_cast<PFNGLGETVERTEXATTRIBFVPROC>(LookUpGLFunction("glGetVertexAttribfv"));
    ASSERT_NE(nullptr, getFloat);
    // GL's initial current value is (0, 0, 0, 1), so reading (0, 0, -1, 0) shows that the wrapper
    // wrote a constant of its own.
    getFloat(1, GL_CURRENT_VERTEX_ATTRIB, value);
    EXPECT_EQ(0.0f, value[0]);
    EXPECT_EQ(0.0f, value[1]);
    EXPECT_EQ(-1.0f, value[2]);
    EXPECT_EQ(0.0f, value[3]);
}

TEST_F(ApiGLESStateCacheTest, CullModeOutsideTheTableChangesNoGLState)
{
    GLCallCounter counter(api);
    api.SetCullMode(3);
    // Calls are counted, so even one that set GL to the value it already had would fail.
    EXPECT_EQ(0, counter.Total());
}

TEST_F(ApiGLESStateCacheTest, SameStencilStateObjectAndReferenceIssueNothing)
{
    // The two groups of four land in gl one after the other: 3 becomes GL_EQUAL in gl[0], 2
    // becomes GL_REPLACE in gl[1], and the 8 that opens the second group becomes GL_ALWAYS in
    // gl[4], the back function. The 0x0f is read back below as the write mask.
    StencilStateGLES::Source source = {1, 0xff, 0x0f, {3, 2, 0, 0}, {8, 0, 0, 0}};
    const StencilStateGLES state = MakeStencilStateGLES(source);
    EXPECT_EQ(GL_EQUAL, state.gl[0]);
    EXPECT_EQ(GL_REPLACE, state.gl[1]);
    EXPECT_EQ(GL_ALWAYS, state.gl[4]);
    api.SetStencilState(&state, 3);
    // The reference reads back clamped to the framebuffer's stencil bits; the function and masks do not.
    GLint function = 0, writeMask = 0, backFunction = 0;
    api.gl.glGetIntegerv(GL_STENCIL_FUNC, &function);
    api.gl.glGetIntegerv(GL_STENCIL_WRITEMASK, &writeMask);
    api.gl.glGetIntegerv(GL_STENCIL_BACK_FUNC, &backFunction);
    EXPECT_EQ(GL_EQUAL, function);
    EXPECT_EQ(0x0f, writeMask);
    EXPECT_EQ(GL_ALWAYS, backFunction);
    EXPECT_TRUE(api.gl.glIsEnabled(GL_STENCIL_TEST));
    GLCallCounter counter(api);
    // Both the state object and the reference are the same as before, which is what lets the
    // wrapper skip the whole group of calls.
    api.SetStencilState(&state, 3);
    EXPECT_EQ(0, counter.Total());
}
} // namespace
