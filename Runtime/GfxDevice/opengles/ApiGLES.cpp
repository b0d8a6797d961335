/*
 * Resolves GL functions into a table of slots and brings the wrapper up on the current context.
 * Init runs in a fixed order: query functions, the extension list, the other entry points chosen
 * by level and extension, then the caps and the tables built from them. Where several names can
 * fill one slot, the order of the lookups is their priority. A process-wide pointer names the
 * wrapper in use, and the recorded context handle shows when vertex attribute state has to be
 * treated as changed.
 */
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include <EGL/egl.h>
#include <dlfcn.h>
#include <cctype>
#include <cstring>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLESContextRegistry.h"
#include "Runtime/GfxDevice/opengles/GLESExtensions.h"
#include "Runtime/GfxDevice/opengles/GLESTables.h"
#include "Runtime/GfxDevice/opengles/GraphicsCapsGLES.h"

namespace
{
// Not owning and not locked; Init sets it and the destructor of the wrapper it names clears it.
ApiGLES* s_CurrentApi = nullptr;

// Extension entry points carry their vendor suffix in capitals (glPushGroupMarkerEXT); core names never
// end in one.
bool IsExtensionName(const char* name)
{
    // The length test keeps an empty name from being read before its start, and the cast keeps
    // isupper defined where char is signed.
    size_t length = std::strlen(name);
    return length > 0 && std::isupper(static_cast<unsigned char>(name[length - 1]));
}

// Overwrites the slot even when the lookup gives null, so it suits a first load and not a
// fallback.
template <typename T>
void Load(T& slot, const char* name)
{
    slot = reinterpret_cast<T>(LookUpGLFunction(name));
}

// Fills the slot only while it is empty and the name resolves.
template <typename T>
void LoadIfEmpty(T& slot, const char* name)
{
    // A failed lookup leaves the slot null, which gives the next name in a chain its turn.
    if (slot == nullptr)
        slot = reinterpret_cast<T>(LookUpGLFunction(name));
}
} // namespace

void* LookUpGLFunction(const char* name)
{
    // Opened once, on the first call, and kept for the life of the process. A null path means the
    // main program, whose scope includes the libraries loaded with it.
    static void* const s_Program = dlopen(nullptr, RTLD_LAZY | RTLD_LOCAL);
    void* function = s_Program != nullptr ? dlsym(s_Program, name) : nullptr;
    // Mesa exports only core functions from its GL library; extension functions come from EGL, so a
    // slot whose extension is reported never stays empty.
    if (function == nullptr && IsExtensionName(name))
        function = reinterpret_cast<void*>(eglGetProcAddress(name));
    // A non-null result does not prove support, as eglGetProcAddress may answer for functions the
    // context can't run; level and extensions decide that.
    return function;
}

ApiGLES* GetCurrentApiGLES()
{
    return s_CurrentApi;
}

void SetCurrentApiGLES(ApiGLES* api)
{
    s_CurrentApi = api;
}

ApiGLES::ApiGLES()
    : m_Tables(new GLESTables()), m_Program(0), m_ProgramUsesTessellation(false), m_EnabledAttribs(0),
      m_CullMode(0), m_PatchVertices(0), m_StencilState(nullptr), m_StencilReference(0), m_EnabledCaps(0),
      m_Wireframe(false), m_ColorMask(0xF), m_ClipDistances(0), m_ActiveTextureUnit(0), m_CurrentContext(kNoGLContext),
      m_CacheValid(false)
{
    // Null slots are what LoadIfEmpty, GetString and the label functions test for.
    std::memset(&gl, 0, sizeof(gl));
    std::memset(m_BufferBindings, 0, sizeof(m_BufferBindings));
    for (TextureUnit& unit : m_TextureUnits)
        unit = {0, 0, 0};
}

ApiGLES::~ApiGLES()
{
    // A wrapper initialised later may have taken the pointer over, and then it must stay.
    if (s_CurrentApi == this)
        s_CurrentApi = nullptr;
    delete m_Tables;
}

int ApiGLES::GetLevel() const
{
    // Read from the graphics caps, where Init stores it; the wrapper holds no copy.
    return GetGraphicsCaps().gles.level;
}

void ApiGLES::Init(GLESContextRecord&, int& level)
{
    // Set directly and not through SetCurrentContext, so the vertex attribute generation does not
    // move.
    m_CurrentContext = GetCurrentGLContextOrSentinel();
    SetCurrentApiGLES(this);
    GraphicsCaps& caps = GetGraphicsCapsForUpdate();
    // Stored first, so that GetLevel already answers during the steps below.
    caps.gles.level = level;

    // The extension list is read through these functions, and LoadEntryPoints asks HasGLExtension,
    // so neither step can move ahead of the one before it.
    LoadQueryEntryPoints();
    GLExtensionNameList names;
    CollectGLExtensions(*this, names);
    ParseGLExtensions(names);
    LoadEntryPoints(level);
    InitGraphicsCapsGLES(*this, caps, level, names);
    m_Tables->Init(caps, level);
    // Changes the cached record only; no texture is bound here.
    for (TextureUnit& unit : m_TextureUnits)
        unit.target = GL_TEXTURE_2D;
}

void ApiGLES::LoadQueryEntryPoints()
{
    Load(gl.glGetString, "glGetString");
    Load(gl.glGetIntegerv, "glGetIntegerv");
    Load(gl.glGetStringi, "glGetStringi");
}

void ApiGLES::LoadEntryPoints(int level)
{
// With the extension macro empty, the list loads just the core slots, each under its own name and
// null if missing. Extension slots stay as they were until a lookup below fills them.
#define GLES_CORE_ENTRY_POINT(name, type) Load(gl.name, #name);
#define GLES_EXTENSION_ENTRY_POINT(name, type)
#include "Runtime/GfxDevice/opengles/GLESEntryPoints.inc"
#undef GLES_CORE_ENTRY_POINT
#undef GLES_EXTENSION_ENTRY_POINT

    // The unsuffixed functions are core from desktop GL 4.0; these names serve older contexts that
    // report the extension.
    if (HasGLExtension(kGL_ARB_draw_buffers_blend))
    {
        LoadIfEmpty(gl.glBlendFuncSeparatei, "glBlendFuncSeparateiARB");
        LoadIfEmpty(gl.glBlendEquationi, "glBlendEquationiARB");
        LoadIfEmpty(gl.glBlendEquationSeparatei, "glBlendEquationSeparateiARB");
    }

    // Replaces even a pointer the core pass found, unlike the fallbacks after it. The IMG, APPLE
    // and NV names therefore count only if both the core and the EXT name failed.
    if (void* multisample = LookUpGLFunction("glRenderbufferStorageMultisampleEXT"))
        gl.glRenderbufferStorageMultisample = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC>(multisample);
    LoadIfEmpty(gl.glFramebufferTexture2DMultisample, "glFramebufferTexture2DMultisampleEXT");
    LoadIfEmpty(gl.glRenderbufferStorageMultisample, "glRenderbufferStorageMultisampleIMG");
    LoadIfEmpty(gl.glFramebufferTexture2DMultisample, "glFramebufferTexture2DMultisampleIMG");
    LoadIfEmpty(gl.glRenderbufferStorageMultisample, "glRenderbufferStorageMultisampleAPPLE");
    LoadIfEmpty(gl.glResolveMultisampleFramebufferAPPLE, "glResolveMultisampleFramebufferAPPLE");
    LoadIfEmpty(gl.glRenderbufferStorageMultisample, "glRenderbufferStorageMultisampleNV");

    // Levels 1 to 4 are ES, where the debug extension's functions carry a KHR suffix; desktop GL
    // has them without one. Level 3 looks up glObjectLabelKHR, level 10 glObjectLabel.
    const bool es = level >= 1 && level <= 4;
    LoadIfEmpty(gl.glDebugMessageControl, es ? "glDebugMessageControlKHR" : "glDebugMessageControl");
    LoadIfEmpty(gl.glDebugMessageCallback, es ? "glDebugMessageCallbackKHR" : "glDebugMessageCallback");
    LoadIfEmpty(gl.glDebugMessageInsert, es ? "glDebugMessageInsertKHR" : "glDebugMessageInsert");
    LoadIfEmpty(gl.glObjectLabel, es ? "glObjectLabelKHR" : "glObjectLabel");
    LoadIfEmpty(gl.glGetObjectLabel, es ? "glGetObjectLabelKHR" : "glGetObjectLabel");
    LoadIfEmpty(gl.glPushDebugGroup, es ? "glPushDebugGroupKHR" : "glPushDebugGroup");
    LoadIfEmpty(gl.glPopDebugGroup, es ? "glPopDebugGroupKHR" : "glPopDebugGroup");

    LoadIfEmpty(gl.glPushGroupMarkerEXT, "glPushGroupMarkerEXT");
    LoadIfEmpty(gl.glPopGroupMarkerEXT, "glPopGroupMarkerEXT");
    LoadIfEmpty(gl.glLabelObjectEXT, "glLabelObjectEXT");
    LoadIfEmpty(gl.glGetObjectLabelEXT, "glGetObjectLabelEXT");

    LoadIfEmpty(gl.glGenQueries, "glGenQueriesEXT");
    LoadIfEmpty(gl.glDeleteQueries, "glDeleteQueriesEXT");
    LoadIfEmpty(gl.glBeginQuery, "glBeginQueryEXT");
    LoadIfEmpty(gl.glEndQuery, "glEndQueryEXT");
    // EXT is tried before NV, so the NV name is used only when the other two spellings gave
    // nothing.
    LoadIfEmpty(gl.glGetQueryObjectui64v, "glGetQueryObjectui64vEXT");
    LoadIfEmpty(gl.glGetQueryObjectui64v, "glGetQueryObjectui64vNV");

    if (level == 3 || level == 4)
        LoadIfEmpty(gl.glTexBuffer, "glTexBufferEXT");
    else if (level >= 10 && level <= 12)
        LoadIfEmpty(gl.glTexBuffer, "glTexBuffer");

    // The first matching branch is final: if glTextureView does not resolve there, the OES and EXT
    // names are not tried.
    if ((level >= 10 && level <= 12) || HasGLExtension(kGL_ARB_texture_view))
        LoadIfEmpty(gl.glTextureView, "glTextureView");
    else if (HasGLExtension(kGL_OES_texture_view))
        LoadIfEmpty(gl.glTextureView, "glTextureViewOES");
    else if (HasGLExtension(kGL_EXT_texture_view))
        LoadIfEmpty(gl.glTextureView, "glTextureViewEXT");

    if (HasGLExtension(kGL_OES_texture_3D))
    {
        LoadIfEmpty(gl.glTexImage3D, "glTexImage3DOES");
        LoadIfEmpty(gl.glTexSubImage3D, "glTexSubImage3DOES");
    }
    if (HasGLExtension(kGL_OES_vertex_array_object))
    {
        LoadIfEmpty(gl.glBindVertexArray, "glBindVertexArrayOES");
        LoadIfEmpty(gl.glDeleteVertexArrays, "glDeleteVertexArraysOES");
        LoadIfEmpty(gl.glGenVertexArrays, "glGenVertexArraysOES");
    }
    if (HasGLExtension(kGL_EXT_draw_buffers))
        LoadIfEmpty(gl.glDrawBuffers, "glDrawBuffersEXT");
    else if (HasGLExtension(kGL_NV_draw_buffers))
        LoadIfEmpty(gl.glDrawBuffers, "glDrawBuffersNV");
    if (HasGLExtension(kGL_NV_read_buffer))
        LoadIfEmpty(gl.glReadBuffer, "glReadBufferNV");
    if (HasGLExtension(kGL_NV_framebuffer_blit))
        LoadIfEmpty(gl.glBlitFramebuffer, "glBlitFramebufferNV");
    // The discard function takes the same target, count and attachment list as
    // glInvalidateFramebuffer, so it can share the slot.
    if (HasGLExtension(kGL_EXT_discard_framebuffer))
        LoadIfEmpty(gl.glInvalidateFramebuffer, "glDiscardFramebufferEXT");
    if (HasGLExtension(kGL_EXT_map_buffer_range))
    {
        LoadIfEmpty(gl.glMapBufferRange, "glMapBufferRangeEXT");
        LoadIfEmpty(gl.glFlushMappedBufferRange, "glFlushMappedBufferRangeEXT");
        // The map-range extension defines no unmap function of its own; the OES name belongs to
        // GL_OES_mapbuffer.
        LoadIfEmpty(gl.glUnmapBuffer, "glUnmapBufferOES");
        LoadIfEmpty(gl.glUnmapBuffer, "glUnmapBufferEXT");
    }
    if (HasGLExtension(kGL_OES_mapbuffer))
    {
        // Has its own slot because it maps the whole buffer and takes no offset or length, so it
        // can't stand in for glMapBufferRange.
        LoadIfEmpty(gl.glMapBufferOES, "glMapBufferOES");
        LoadIfEmpty(gl.glUnmapBuffer, "glUnmapBufferOES");
    }
    if (HasGLExtension(kGL_OES_get_program_binary))
    {
        LoadIfEmpty(gl.glGetProgramBinary, "glGetProgramBinaryOES");
        LoadIfEmpty(gl.glProgramBinary, "glProgramBinaryOES");
    }
    if (HasGLExtension(kGL_OES_copy_image))
        LoadIfEmpty(gl.glCopyImageSubData, "glCopyImageSubDataOES");
    else if (HasGLExtension(kGL_EXT_copy_image))
        LoadIfEmpty(gl.glCopyImageSubData, "glCopyImageSubDataEXT");
    if (HasGLExtension(kGL_OES_tessellation_shader))
        LoadIfEmpty(gl.glPatchParameteri, "glPatchParameteriOES");
    else if (HasGLExtension(kGL_EXT_tessellation_shader))
        LoadIfEmpty(gl.glPatchParameteri, "glPatchParameteriEXT");
    // Branching as a pair keeps the two fallbacks from mixing OES and EXT functions.
    if (HasGLExtension(kGL_OES_draw_elements_base_vertex))
    {
        LoadIfEmpty(gl.glDrawElementsBaseVertex, "glDrawElementsBaseVertexOES");
        LoadIfEmpty(gl.glDrawElementsInstancedBaseVertex, "glDrawElementsInstancedBaseVertexOES");
    }
    else if (HasGLExtension(kGL_EXT_draw_elements_base_vertex))
    {
        LoadIfEmpty(gl.glDrawElementsBaseVertex, "glDrawElementsBaseVertexEXT");
        LoadIfEmpty(gl.glDrawElementsInstancedBaseVertex, "glDrawElementsInstancedBaseVertexEXT");
    }
    if (HasGLExtension(kGL_ARB_sparse_texture))
        LoadIfEmpty(gl.glTexPageCommitment, "glTexPageCommitmentARB");
    else if (HasGLExtension(kGL_EXT_sparse_texture))
        LoadIfEmpty(gl.glTexPageCommitment, "glTexPageCommitmentEXT");
    if (HasGLExtension(kGL_EXT_texture_storage))
    {
        LoadIfEmpty(gl.glTexStorage2D, "glTexStorage2DEXT");
        LoadIfEmpty(gl.glTexStorage3D, "glTexStorage3DEXT");
    }
    // Without the coherent variant of the extension, overlapping draws with an advanced equation
    // need this barrier between them.
    if (HasGLExtension(kGL_KHR_blend_equation_advanced))
        LoadIfEmpty(gl.glBlendBarrier, "glBlendBarrierKHR");
    else if (HasGLExtension(kGL_NV_blend_equation_advanced))
        LoadIfEmpty(gl.glBlendBarrier, "glBlendBarrierNV");
    if (level >= 2 && level <= 4 && HasGLExtension(kGL_OVR_multiview))
    {
        LoadIfEmpty(gl.glFramebufferTextureMultiviewOVR, "glFramebufferTextureMultiviewOVR");
        // Nested because this extension builds on basic multiview.
        if (HasGLExtension(kGL_OVR_multiview_multisampled_render_to_texture))
            LoadIfEmpty(gl.glFramebufferTextureMultisampleMultiviewOVR, "glFramebufferTextureMultisampleMultiviewOVR");
    }
    LoadIfEmpty(gl.glTexImage2DMultisample, "glTexImage2DMultisample");
    LoadIfEmpty(gl.glTexStorage2DMultisample, "glTexStorage2DMultisample");
    // Functions of this ARB extension carry no suffix, hence the plain name.
    if (HasGLExtension(kGL_ARB_direct_state_access))
        LoadIfEmpty(gl.glGetTextureParameteriv, "glGetTextureParameteriv");
}

// Records the handle without switching anything in EGL. For kNoGLContext it returns false and
// keeps the last real handle, so coming back to that context does not count as a change.
bool ApiGLES::SetCurrentContext(GLESContextHandle context)
{
    if (context == kNoGLContext)
        return false;
    // Vertex attribute state belongs to the context.
    if (context != m_CurrentContext)
        ++m_VertexAttribGeneration;
    m_CurrentContext = context;
    return true;
}

const char* ApiGLES::GetString(int index) const
{
    static const GLenum kNames[4] = {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_EXTENSIONS};
    // Also covers calls made before the query functions are loaded. The returned string belongs to
    // GL and must not be freed; index 3 gives null on a desktop core profile, which lists
    // extensions through glGetStringi.
    if (index < 0 || index > 3 || gl.glGetString == nullptr)
        return nullptr;
    return reinterpret_cast<const char*>(gl.glGetString(kNames[index]));
}

// Kind 0 hands queued commands to the driver and returns, 1 blocks until they have completed, and
// other values do nothing.
void ApiGLES::Submit(int kind)
{
    if (kind == 0)
        gl.glFlush();
    else if (kind == 1)
        gl.glFinish();
}

void ApiGLES::DebugLabel(int objectKind, GLuint name, const char* text)
{
    // Length 0 tells GL that the text is null-terminated.
    if (HasGLExtension(kGL_EXT_debug_label) && gl.glLabelObjectEXT != nullptr)
        gl.glLabelObjectEXT(m_Tables->GetLabelType(objectKind), name, 0, text);
}

// Without label support, neither length nor text is written, so a caller that reads them must set
// them beforehand.
void ApiGLES::GetDebugLabel(int objectKind, GLuint name, GLsizei bufferSize, GLsizei* length, char* text)
{
    if (HasGLExtension(kGL_EXT_debug_label) && gl.glGetObjectLabelEXT != nullptr)
        gl.glGetObjectLabelEXT(m_Tables->GetLabelType(objectKind), name, bufferSize, length, text);
}
