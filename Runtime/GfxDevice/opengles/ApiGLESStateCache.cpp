/*
 * Keeps a copy of GL state in members and skips calls that would set what is already set.
 * ResetState brings GL and most of that copy to a known start for a context; it clears
 * m_CacheValid so that setters which test it send their calls, and sets it again as its last step.
 * Framebuffers and vertex arrays travel as a name plus the context that made it, because GL does
 * not share them between contexts. The cache also remembers the last stencil clear value until a
 * draw, blit or framebuffer change may make it stale. Code that calls GL directly must update the
 * matching member or restore the state, or later setters will skip calls that are needed.
 */
#include <algorithm>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/ApiConstantsGLES.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/GLESContextRegistry.h"
#include "Runtime/GfxDevice/opengles/GLESTables.h"
#include "Runtime/GfxDevice/opengles/GraphicsCapsGLES.h"
#include "Runtime/GfxDevice/opengles/StencilStateGLES.h"

namespace
{
// A name of another context is bound as a name no context hands out, so an object of the wrong context
// is never bound (desktop GL reports an error for it).
const GLuint kForeignName = 0xFFFFFFFFu;
} // namespace

// Translates both faces to GL enums once, so SetStencilState only has to pass them on. Each face
// takes four entries in the order comparison, pass, fail, depth fail, with front at 0 to 3 and
// back at 4 to 7: the back fail operation lands at 1 * 4 + 2 = 6. SetStencilState and NoteDraw
// index gl by this layout, so all three must change together.
StencilStateGLES MakeStencilStateGLES(const StencilStateGLES::Source& source)
{
    StencilStateGLES state;
    state.source = source;
    const StencilStateGLES::Face* faces[2] = {&source.front, &source.back};
    for (int i = 0; i < 2; ++i)
    {
        // The cap at 8 and the masks with 7 below keep too large values inside the tables. These
        // GL enums fit in 16 bits.
        state.gl[i * 4 + 0] = uint16_t(gles::kComparisonFunction[std::min<int>(faces[i]->comparison, 8)]);
        state.gl[i * 4 + 1] = uint16_t(gles::kStencilOperation[faces[i]->passOperation & 7]);
        state.gl[i * 4 + 2] = uint16_t(gles::kStencilOperation[faces[i]->failOperation & 7]);
        state.gl[i * 4 + 3] = uint16_t(gles::kStencilOperation[faces[i]->depthFailOperation & 7]);
    }
    return state;
}

// The one place that changes a bit of m_EnabledCaps together with its GL switch. The bit is the
// capability index, not the GL enum, so index 3 is bit value 8, and indices must stay below 32.
void ApiGLES::IssueEnable(int capability, bool enable)
{
    if (enable)
    {
        gl.glEnable(gles::kEnableCapability[capability]);
        m_EnabledCaps |= 1u << capability;
    }
    else
    {
        gl.glDisable(gles::kEnableCapability[capability]);
        m_EnabledCaps &= ~(1u << capability);
    }
}

void ApiGLES::Enable(int capability)
{
    if (m_CacheValid && IsCapabilityEnabled(capability))
        return;
    IssueEnable(capability, true);
}

void ApiGLES::Disable(int capability)
{
    if (m_CacheValid && !IsCapabilityEnabled(capability))
        return;
    IssueEnable(capability, false);
}

void ApiGLES::UseProgram(GLuint program, bool usesTessellation)
{
    if (m_CacheValid && m_Program == program)
        return;
    // The tessellation flag is taken only when the program is set, so it must be the same each
    // time a given program name is passed. Draws read it to choose GL_PATCHES.
    m_Program = program;
    m_ProgramUsesTessellation = usesTessellation;
    gl.glUseProgram(program);
}

// Slot 0 is the draw binding and slot 1 the read binding. Unlike most setters this one does not
// look at m_CacheValid, so a forced bind needs a cached pair that cannot match, as ResetState
// plants.
void ApiGLES::BindFramebuffer(int slot, GLESObjectPair framebuffer)
{
    GLESObjectPair& cached = m_Framebuffers[slot];
    // Name 0 is the default framebuffer in any context, so two pairs named 0 count as equal even
    // when their contexts differ.
    if ((framebuffer.name == 0 && cached.name == 0) || cached == framebuffer)
        return;
    const GLenum target = m_Tables->GetFramebufferTarget(slot);
    // The remembered clear value belongs to the draw framebuffer, which a bind to the read target
    // alone leaves in place.
    if (target != GL_READ_FRAMEBUFFER)
        ForgetStencilContents();
    cached = framebuffer;
    // GL_FRAMEBUFFER sets the draw and read bindings at once, so both entries must follow.
    if (target == GL_FRAMEBUFFER)
        m_Framebuffers[0] = m_Framebuffers[1] = framebuffer;
    gl.glBindFramebuffer(target, IsForeign(framebuffer) ? kForeignName : framebuffer.name);
}

// Must come after Clear, which forgets the value on its way. Only the low 8 bits are kept, so
// 0x1FF is remembered as 0xFF, and the note holds for the framebuffer now in slot 0.
void ApiGLES::NoteStencilCleared(int value)
{
    m_ClearedStencil = value & 0xFF;
    m_ClearedStencilFramebuffer = m_Framebuffers[0];
}

bool ApiGLES::IsStencilKnownToBe(int value) const
{
    // The masked value lies between 0 and 255, so a negative m_ClearedStencil, which stands for
    // unknown, cannot match.
    return m_CacheValid && m_ClearedStencil == (value & 0xFF) && m_ClearedStencilFramebuffer == m_Framebuffers[0];
}

// A draw writes stencil only through the stencil test, with a write mask and an operation other than keep.
void ApiGLES::NoteDraw()
{
    if (m_ClearedStencil < 0 || !IsCapabilityEnabled(kGLESCapStencilTest))
        return;
    const StencilStateGLES* state = m_StencilState;
    // With no state recorded the operations are unknown, so the draw is taken to write.
    bool writes = state == nullptr || state->source.writeMask != 0;
    if (state != nullptr && writes)
    {
        writes = false;
        // Entries 0 and 4 are comparison functions and are left out. One operation other than keep
        // on either face is enough to count as a write.
        for (int i : {1, 2, 3, 5, 6, 7})
            writes = writes || state->gl[i] != GL_KEEP;
    }
    if (writes)
        ForgetStencilContents();
}

GLESObjectPair ApiGLES::GenFramebuffer()
{
    GLESObjectPair pair;
    gl.glGenFramebuffers(1, &pair.name);
    // The name means something only in this context, and later binds compare this tag.
    pair.context = m_CurrentContext;
    return pair;
}

void ApiGLES::DeleteFramebuffer(GLESObjectPair& framebuffer, GLESObjectPair replacement)
{
    const GLESObjectPair deleted = {GLuint(-1), kNoGLContext};
    // Name 0 cannot be deleted, and the deleted mark turns a repeated call into a no-op.
    if (framebuffer.name == 0 || framebuffer == deleted)
        return;
    // Falling back to the object being deleted would leave it bound, so an empty pair takes its
    // place.
    if (replacement == framebuffer)
        replacement = GLESObjectPair();
    if (m_Framebuffers[0] == framebuffer)
        BindFramebuffer(0, replacement);
    if (m_Framebuffers[1] == framebuffer || (framebuffer.name == 0 && m_Framebuffers[1].name == 0))
        BindFramebuffer(1, replacement);
    GLuint name = IsForeign(framebuffer) ? kForeignName : framebuffer.name;
    gl.glDeleteFramebuffers(1, &name);
    framebuffer = deleted;
}

GLESObjectPair ApiGLES::GenVertexArray()
{
    GLESObjectPair pair;
    gl.glGenVertexArrays(1, &pair.name);
    pair.context = m_CurrentContext;
    return pair;
}

void ApiGLES::BindVertexArray(GLESObjectPair vertexArray)
{
    if (m_CacheValid && ((vertexArray.name == 0 && m_VertexArray.name == 0) || m_VertexArray == vertexArray))
        return;
    m_VertexArray = vertexArray;
    // Attribute settings are part of the vertex array, so a generation noted under the previous
    // one no longer applies.
    ++m_VertexAttribGeneration;
    gl.glBindVertexArray(IsForeign(vertexArray) ? kForeignName : vertexArray.name);
}

bool ApiGLES::IsVertexArray(GLESObjectPair vertexArray)
{
    // A name from another context gives false, which makes ResetState create a vertex array for
    // the current one.
    return gl.glIsVertexArray(IsForeign(vertexArray) ? kForeignName : vertexArray.name) == GL_TRUE;
}

// A nonzero stride reads the attribute from buffer at offset. A stride of 0 turns the array off
// and supplies one constant for all vertices, and offset then selects which constant instead of
// being a position.
void ApiGLES::SetVertexAttrib(int attribute, GLuint buffer, int format, int components, uint32_t stride,
                              uint64_t offset, bool integerAsFloat)
{
    if (stride != 0)
    {
        if (!m_CacheValid || (m_EnabledAttribs & (1u << attribute)) == 0)
        {
            gl.glEnableVertexAttribArray(GLuint(attribute));
            m_EnabledAttribs |= 1u << attribute;
            ++m_VertexAttribGeneration;
        }
    }
    else
        DisableVertexAttrib(attribute);

    GLESVertexAttribRecord& record = m_VertexAttribs[attribute];
    if (m_CacheValid && record.buffer == buffer && record.format == format && record.components == components &&
        record.integerAsFloat == integerAsFloat && record.stride == stride && record.offset == offset)
        return;
    ++m_VertexAttribGeneration;
    record.buffer = buffer;
    record.format = uint16_t(format);
    record.components = uint8_t(components);
    record.integerAsFloat = integerAsFloat;
    record.stride = stride;
    record.offset = offset;
    const VertexFormatTypeGLES type = m_Tables->GetVertexFormatType(format);
    // glVertexAttribPointer captures the buffer bound to GL_ARRAY_BUFFER at the time of the call,
    // so this bind has to come first. BindDataBuffer would not do, as it may bind another target.
    BindBufferSlot(kGLESBufferSlotArray, buffer);
    if (stride != 0)
    {
        const void* pointer = reinterpret_cast<const void*>(uintptr_t(offset));
        // Integer formats reach the shader as integers unless integerAsFloat asks for conversion.
        // On the float path the normalized flag scales values, so an unsigned byte of 255 arrives
        // as 1.0 instead of 255.0.
        if ((type.flags & kVertexFormatFlagInteger) != 0 && !integerAsFloat)
            gl.glVertexAttribIPointer(GLuint(attribute), components, type.type, GLsizei(stride), pointer);
        else
            gl.glVertexAttribPointer(GLuint(attribute), components, type.type,
                                     (type.flags & kVertexFormatFlagNormalized) != 0 ? GL_TRUE : GL_FALSE,
                                     GLsizei(stride), pointer);
        return;
    }
    // Constant attributes stand in for channels the mesh lacks (normal, tangent, colour).
    GLfloat value[4] = {0, 0, 0, 0};
    // For format 0, offset 0 gives (0, 0, -1, 0) and any other offset (1, 0, 0, -1). For other
    // formats offset 0 gives (0, 0, 1, 0), 4 gives (1, 0, 0, 1), 8 gives all ones, and the rest
    // stay zero.
    if (format == 0)
    {
        if (offset == 0)
            value[2] = -1;
        else
            value[0] = 1, value[3] = -1;
    }
    else if (offset == 0)
        value[2] = 1;
    else if (offset == 4)
        value[0] = 1, value[3] = 1;
    else if (offset == 8)
        value[0] = value[1] = value[2] = value[3] = 1;
    gl.glVertexAttrib4fv(GLuint(attribute), value);
}

void ApiGLES::DisableVertexAttrib(int attribute)
{
    // Read before the bit is cleared below, or the GL call would be skipped each time the cache is
    // valid.
    const bool enabled = !m_CacheValid || (m_EnabledAttribs & (1u << attribute)) != 0;
    m_EnabledAttribs &= ~(1u << attribute);
    // With the record emptied, turning the same attribute on again sends its pointer again.
    m_VertexAttribs[attribute] = GLESVertexAttribRecord();
    ++m_VertexAttribGeneration;
    // Draws disable every attribute they do not use; only the ones that are on cost a GL call.
    if (enabled)
        gl.glDisableVertexAttribArray(GLuint(attribute));
}

void ApiGLES::SetPatchVertices(int count)
{
    if (m_CacheValid && m_PatchVertices == count)
        return;
    m_PatchVertices = count;
    gl.glPatchParameteri(GL_PATCH_VERTICES, count);
}

// States are compared by address and the pointer is kept for NoteDraw, so a state must outlive its
// use here and not be edited in place: setting it again with the same reference would send
// nothing. Null keeps the current state.
void ApiGLES::SetStencilState(const StencilStateGLES* state, int reference)
{
    if (state == nullptr || (m_StencilState == state && m_StencilReference == reference))
        return;
    m_StencilState = state;
    m_StencilReference = reference;
    if (state->source.enabled != 0)
        Enable(kGLESCapStencilTest);
    else
        Disable(kGLESCapStencilTest);
    const StencilStateGLES::Source& s = state->source;
    gl.glStencilFuncSeparate(GL_FRONT, state->gl[0], reference, s.readMask);
    // GL takes the operations as stencil fail, depth fail, pass, while the table stores pass
    // first, hence the order 2, 3, 1 here and 6, 7, 5 for the back.
    gl.glStencilOpSeparate(GL_FRONT, state->gl[2], state->gl[3], state->gl[1]);
    gl.glStencilFuncSeparate(GL_BACK, state->gl[4], reference, s.readMask);
    gl.glStencilOpSeparate(GL_BACK, state->gl[6], state->gl[7], state->gl[5]);
    gl.glStencilMask(s.writeMask);
}

void ApiGLES::SetWireframe(bool on)
{
    if (!GetGraphicsCaps().gles.hasPolygonMode || (m_CacheValid && m_Wireframe == on))
        return;
    m_Wireframe = on;
    // GL applies polygon offset to line-mode polygons only through this separate switch, so it
    // follows the mode.
    if (on)
        Enable(kGLESCapPolygonOffsetLine);
    else
        Disable(kGLESCapPolygonOffsetLine);
    gl.glPolygonMode(GL_FRONT_AND_BACK, on ? GL_LINE : GL_FILL);
}

void ApiGLES::SetColorMask(uint32_t mask)
{
    // Bits 1, 2, 4 and 8 are red, green, blue and alpha, the layout Clear uses when it restores
    // the mask. Higher bits are cut before the compare: 0x17 becomes 7, colour without alpha.
    mask &= 0xF;
    if (m_CacheValid && m_ColorMask == mask)
        return;
    m_ColorMask = mask;
    gl.glColorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
}

void ApiGLES::SetCullMode(int mode)
{
    if (m_CacheValid && m_CullMode == mode)
        return;
    m_CullMode = mode;
    // 0 turns culling off, 1 culls front faces and 2 back faces.
    if (mode == 0)
        Disable(kGLESCapCullFace);
    else if (mode == 1 || mode == 2)
    {
        gl.glCullFace(mode == 1 ? GL_FRONT : GL_BACK);
        Enable(kGLESCapCullFace);
    }
}

void ApiGLES::SetClipDistances(uint32_t mask)
{
    if (!GetGraphicsCaps().gles.hasClipDistances)
        return;
    // Only differing bits cost a call: going from 0b0011 to 0b0110 leaves 0b0101, so distance 0 is
    // disabled and distance 2 enabled. With an invalid cache all eight are sent.
    const uint32_t changed = m_CacheValid ? (mask ^ m_ClipDistances) : 0xFFu;
    for (int bit = 0; bit < 8; ++bit)
    {
        if ((changed & (1u << bit)) == 0)
            continue;
        if ((mask & (1u << bit)) != 0)
            gl.glEnable(GL_CLIP_DISTANCE0_EXT + bit);
        else
            gl.glDisable(GL_CLIP_DISTANCE0_EXT + bit);
    }
    m_ClipDistances = mask;
}

void ApiGLES::ActiveTexture(int unit)
{
    if (m_CacheValid && m_ActiveTextureUnit == unit)
        return;
    m_ActiveTextureUnit = unit;
    gl.glActiveTexture(GL_TEXTURE0 + unit);
}

void ApiGLES::BindTexture(GLuint name, GLenum target)
{
    TextureUnit& unit = m_TextureUnits[m_ActiveTextureUnit];
    // Comparing names is enough for a real texture, since GL fixes its target at the first bind.
    // The unit index comes from m_ActiveTextureUnit, so ActiveTexture must have run since the last
    // reset began.
    if (m_CacheValid && unit.name == name)
        return;
    unit.name = name;
    unit.target = target;
    gl.glBindTexture(target, name);
}

void ApiGLES::BindTextureToUnit(int unit, GLuint name, GLenum target)
{
    // On this early return the active unit does not change, so callers cannot count on unit being
    // active afterwards.
    if (m_CacheValid && m_TextureUnits[unit].name == name)
        return;
    ActiveTexture(unit);
    BindTexture(name, target);
}

void ApiGLES::BindSampler(int unit, GLuint sampler)
{
    if (m_CacheValid && m_TextureUnits[unit].sampler == sampler)
        return;
    m_TextureUnits[unit].sampler = sampler;
    // GL takes the unit as an argument here, so the active texture unit is left alone.
    gl.glBindSampler(GLuint(unit), sampler);
}

void ApiGLES::BindElementBuffer(GLuint name)
{
    if (m_CacheValid && m_BufferBindings[kGLESBufferSlotElementArray] == name)
        return;
    m_BufferBindings[kGLESBufferSlotElementArray] = name;
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
}

// slot is the first cache entry of the target's range and index is added to it. The index is not
// checked here, so it must be below the binding count reserved for that target.
void ApiGLES::BindBufferBaseCached(GLenum target, int slot, int index, GLuint name)
{
    if (m_CacheValid && m_BufferBindings[slot + index] == name)
        return;
    m_BufferBindings[slot + index] = name;
    gl.glBindBufferBase(target, GLuint(index), name);
}

void ApiGLES::BindUniformBuffer(int index, GLuint name)
{
    BindBufferBaseCached(GL_UNIFORM_BUFFER, kGLESBufferSlotUniform, index, name);
}

void ApiGLES::BindTransformFeedbackBuffer(int index, GLuint name)
{
    BindBufferBaseCached(GL_TRANSFORM_FEEDBACK_BUFFER, kGLESBufferSlotTransformFeedback, index, name);
}

void ApiGLES::BindStorageBuffer(int index, GLuint name)
{
    BindBufferBaseCached(GL_SHADER_STORAGE_BUFFER, kGLESBufferSlotStorage, index, name);
}

void ApiGLES::BindAtomicCounterBuffer(int index, GLuint name)
{
    BindBufferBaseCached(GL_ATOMIC_COUNTER_BUFFER, kGLESBufferSlotAtomicCounter, index, name);
}

// The context must be current. The order matters: the cache is declared invalid first, GL and the
// members are then set side by side, and the cache is trusted again only at the end.
void ApiGLES::ResetState(GLESContextRecord& context)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GraphicsCapsGLES& g = caps.gles;
    // Set early because the read framebuffer pair and a new vertex array below are tagged with it.
    m_CurrentContext = GetCurrentGLContextOrSentinel();
    m_CacheValid = false;
    ForgetStencilContents();
    ++m_VertexAttribGeneration;
    m_EnabledCaps = 0;

    gl.glDisable(GL_DEPTH_TEST);
    Disable(kGLESCapBlend);
    Disable(kGLESCapSampleAlphaToCoverage);
    Disable(kGLESCapStencilTest);
    Disable(kGLESCapPolygonOffsetFill);
    Disable(kGLESCapScissorTest);
    Enable(kGLESCapDither);
    if (g.isDesktopLevel && g.hasMultisample)
        Enable(kGLESCapMultisample);
    if (g.useDesktopGLContext)
        Enable(kGLESCapTextureCubeMapSeamless);
    if (g.hasPolygonMode)
        Enable(kGLESCapProgramPointSize);
    // With the test on, GL_ALWAYS and writes off, depth neither rejects nor stores a fragment.
    gl.glDepthMask(GL_FALSE);
    Enable(kGLESCapDepthTest);
    gl.glDepthFunc(GL_ALWAYS);
    gl.glColorMask(1, 1, 1, 1);
    // The mask went straight to GL, so the member is set by hand.
    m_ColorMask = 0xF;
    gl.glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
    gl.glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    for (GLenum face : {GL_FRONT, GL_BACK})
    {
        gl.glStencilFuncSeparate(face, GL_ALWAYS, 0, 255);
        gl.glStencilOpSeparate(face, GL_KEEP, GL_KEEP, GL_KEEP);
    }
    gl.glStencilMask(255);

    SetCullMode(2);
    gl.glFrontFace(GL_CW);
    if (g.hasPolygonMode)
        SetWireframe(false);
    m_ClipDistances = 0;

    // The driver may offer more units than m_TextureUnits has room for.
    const int units = std::min(g.maxTexUnits, int(kGLESMaxTextureUnits));
    // -1 matches no real sampler, so a unit not reset below still sends its first bind.
    for (TextureUnit& unit : m_TextureUnits)
        unit.sampler = GLuint(-1);
    if (g.hasSamplerObjects)
        for (int unit = 0; unit < units; ++unit)
        {
            m_TextureUnits[unit].sampler = 0;
            gl.glBindSampler(GLuint(unit), 0);
        }

    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    if (g.hasDrawIndirect)
        gl.glBindBuffer(GL_DRAW_INDIRECT_BUFFER, 0);
    if (g.hasCopyBuffer)
    {
        gl.glBindBuffer(GL_COPY_READ_BUFFER, 0);
        gl.glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    }
    // GL now holds 0 in the targets reset above, but the entries get -1, so the next bind goes out
    // whatever its name, 0 included.
    for (int slot = 0; slot < kGLESBufferSlotUniform; ++slot)
        m_BufferBindings[slot] = GLuint(-1);
    if (g.hasUniformBuffers)
        for (int i = 0; i < std::min(g.maxUniformBufferBindings, int(kGLESUniformBindingCount)); ++i)
        {
            m_BufferBindings[kGLESBufferSlotUniform + i] = GLuint(-1);
            gl.glBindBufferBase(GL_UNIFORM_BUFFER, GLuint(i), 0);
        }
    m_PatchVertices = -1;
    if ((caps.shaderCaps & kShaderCapCompute) != 0)
    {
        for (int i = 0; i < std::min(g.maxSSBOBindings, int(kGLESStorageBindingCount)); ++i)
        {
            m_BufferBindings[kGLESBufferSlotStorage + i] = GLuint(-1);
            gl.glBindBufferBase(GL_SHADER_STORAGE_BUFFER, GLuint(i), 0);
        }
        for (int i = 0; i < std::min(g.maxAtomicCounterBindings, int(kGLESAtomicCounterBindingCount)); ++i)
        {
            m_BufferBindings[kGLESBufferSlotAtomicCounter + i] = GLuint(-1);
            gl.glBindBufferBase(GL_ATOMIC_COUNTER_BUFFER, GLuint(i), 0);
        }
        gl.glBindBuffer(GL_DISPATCH_INDIRECT_BUFFER, 0);
    }

    m_Program = 0;
    gl.glUseProgram(0);

    // No unit matches -1. Counting down leaves unit 0 active at the end.
    m_ActiveTextureUnit = -1;
    for (int unit = units - 1; unit >= 0; --unit)
    {
        ActiveTexture(unit);
        m_TextureUnits[unit].name = 0;
        m_TextureUnits[unit].target = GL_TEXTURE_2D;
        gl.glBindTexture(GL_TEXTURE_2D, 0);
    }

    if (g.level >= 2)
        gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Alignment 1 means rows without padding: three RGB8 pixels take 9 bytes, where GL's default
    // of 4 would expect 12.
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    // BindFramebuffer ignores m_CacheValid, so a pair that matches no real framebuffer makes the
    // next bind go through.
    m_Framebuffers[0] = m_Framebuffers[1] = GLESObjectPair{GLuint(-1), kNoGLContext};
    BindFramebuffer(0, context.defaultFramebuffer);
    BindFramebuffer(1, GLESObjectPair{0, m_CurrentContext});

    m_DefaultVertexArray = context.vertexArray;
    if (g.useVertexArrayObjects && !IsVertexArray(m_DefaultVertexArray))
    {
        // Written back to the record, so a later reset of the same context can find this vertex
        // array again.
        context.vertexArray = GenVertexArray();
        m_DefaultVertexArray = context.vertexArray;
    }
    if (g.useVertexArrayObjects)
    {
        m_VertexArray = GLESObjectPair{GLuint(-1), kNoGLContext};
        BindVertexArray(m_DefaultVertexArray);
    }

    // Runs after the vertex array bind because GL switches attributes off in the bound one. The
    // cache is still invalid, so each attribute gets its GL call.
    for (int attribute = 0; attribute < std::min(g.maxVertexAttributes, int(kGLESMaxVertexAttributes)); ++attribute)
        DisableVertexAttrib(attribute);

    m_CacheValid = true;
}
