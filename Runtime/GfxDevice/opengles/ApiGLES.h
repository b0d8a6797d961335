#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/opengles/GLESIncludes.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"

class GLESTables;
struct BlendStateGLES;
struct StencilStateGLES;
struct GLESSamplingParams;

// An opaque context handle from the shell; kNoGLContext means none is current.
typedef uintptr_t GLESContextHandle;
const GLESContextHandle kNoGLContext = GLESContextHandle(0xdeaddeaddeaddeadull);
// The context of a pair that names no context.
const GLESContextHandle kAnyGLContext = GLESContextHandle(-1);

// Framebuffers and vertex arrays are not shared between contexts: a name is held with the context it
// was created in, and only ever bound in that context.
struct GLESObjectPair
{
    GLuint name = 0;
    GLESContextHandle context = kAnyGLContext;

    bool operator==(const GLESObjectPair& other) const { return name == other.name && context == other.context; }
    bool operator!=(const GLESObjectPair& other) const { return !(*this == other); }
};

// What the device keeps per GL context for the state reset: the default framebuffer to bind and the
// context's vertex array (made by the reset when it does not exist yet).
struct GLESContextRecord
{
    GLESObjectPair defaultFramebuffer;
    GLESObjectPair vertexArray;
};

// One slot per GL function, named after the core function; null when nothing was found.
struct GLESEntryPoints
{
#define GLES_CORE_ENTRY_POINT(name, type) type name;
#define GLES_EXTENSION_ENTRY_POINT(name, type) type name;
#include "Runtime/GfxDevice/opengles/GLESEntryPoints.inc"
#undef GLES_CORE_ENTRY_POINT
#undef GLES_EXTENSION_ENTRY_POINT
};

// Resolves a GL function by name in the program's global symbol scope.
void* LookUpGLFunction(const char* name);

enum
{
    kGLESBufferSlotElementArray = 0,
    kGLESBufferSlotArray,
    kGLESBufferSlotCopyWrite,
    kGLESBufferSlotCopyRead,
    kGLESBufferSlotDispatchIndirect,
    kGLESBufferSlotDrawIndirect,
    kGLESBufferSlotUniform = 6,
    kGLESUniformBindingCount = 64,
    kGLESBufferSlotTransformFeedback = kGLESBufferSlotUniform + kGLESUniformBindingCount,
    kGLESTransformFeedbackBindingCount = 4,
    kGLESBufferSlotStorage = kGLESBufferSlotTransformFeedback + kGLESTransformFeedbackBindingCount,
    kGLESStorageBindingCount = 24,
    kGLESBufferSlotAtomicCounter = kGLESBufferSlotStorage + kGLESStorageBindingCount,
    kGLESAtomicCounterBindingCount = 8,
    kGLESBufferSlotCount = kGLESBufferSlotAtomicCounter + kGLESAtomicCounterBindingCount,

    kGLESMaxVertexAttributes = 15,
    kGLESMaxTextureUnits = 32,
};

// Indices of the enable-capability table; also the bits of the enabled-capability mask.
enum GLESCapability
{
    kGLESCapBlend = 0,
    kGLESCapCullFace = 1,
    kGLESCapDebugOutput = 2,
    kGLESCapDebugOutputSynchronous = 3,
    kGLESCapDepthTest = 4,
    kGLESCapDither = 5,
    kGLESCapFramebufferSRGB = 6,
    kGLESCapLineSmooth = 7,
    kGLESCapMultisample = 8,
    kGLESCapPolygonOffsetFill = 9,
    kGLESCapPolygonOffsetLine = 10,
    kGLESCapRasterizerDiscard = 11,
    kGLESCapSampleAlphaToCoverage = 12,
    kGLESCapScissorTest = 13,
    kGLESCapStencilTest = 14,
    kGLESCapTextureCubeMapSeamless = 15,
    kGLESCapProgramPointSize = 16,
    kGLESCapDepthClamp = 17,
};

struct GLESVertexAttribRecord
{
    GLuint buffer = GLuint(-1);
    uint16_t format = 0;
    uint8_t components = 0;
    bool integerAsFloat = false;
    uint32_t stride = 0;
    uint64_t offset = 0;
};

struct GLESRect
{
    int x, y, width, height;
};

// Every GL call of the back end goes through this wrapper: it owns the entry points, the runtime GL
// tables and the cache of GL binding state, and knows which context it believes current.
class ApiGLES
{
public:
    ApiGLES();
    ~ApiGLES();
    ApiGLES(const ApiGLES&) = delete;
    ApiGLES& operator=(const ApiGLES&) = delete;

    void Init(GLESContextRecord& context, int& level);
    void LoadEntryPoints(int level);
    void LoadQueryEntryPoints();

    bool SetCurrentContext(GLESContextHandle context);
    GLESContextHandle GetCurrentContext() const { return m_CurrentContext; }
    const char* GetString(int index) const;
    void Submit(int kind);
    void DebugLabel(int objectKind, GLuint name, const char* text);
    void GetDebugLabel(int objectKind, GLuint name, GLsizei bufferSize, GLsizei* length, char* text);
    int GetLevel() const;
    const GLESTables& GetTables() const { return *m_Tables; }
    GLESTables& GetTablesForUpdate() { return *m_Tables; }
    bool IsCacheValid() const { return m_CacheValid; }

    // State cache.
    void Enable(int capability);
    void Disable(int capability);
    bool IsCapabilityEnabled(int capability) const { return (m_EnabledCaps & (1u << capability)) != 0; }
    void UseProgram(GLuint program, bool usesTessellation);
    GLuint GetProgram() const { return m_Program; }
    void BindFramebuffer(int slot, GLESObjectPair framebuffer);
    GLESObjectPair GetFramebuffer(int slot) const { return m_Framebuffers[slot]; }
    // What a clear of the whole bound draw framebuffer left in its stencil, kept while nothing can have
    // written stencil since: no draw that writes it, no other draw framebuffer, no blit or invalidation. A
    // stencil-only clear to the same value is then a full pass that changes nothing.
    void NoteStencilCleared(int value);
    bool IsStencilKnownToBe(int value) const;
    void ForgetStencilContents() { m_ClearedStencil = -1; }
    GLESObjectPair GenFramebuffer();
    void DeleteFramebuffer(GLESObjectPair& framebuffer, GLESObjectPair replacement);
    GLESObjectPair GenVertexArray();
    void BindVertexArray(GLESObjectPair vertexArray);
    bool IsVertexArray(GLESObjectPair vertexArray);
    // integerAsFloat: an integer format feeds a float input, converted without normalising.
    void SetVertexAttrib(int attribute, GLuint buffer, int format, int components, uint32_t stride, uint64_t offset,
                         bool integerAsFloat = false);
    void DisableVertexAttrib(int attribute);
    // Changes whenever the vertex attribute state may have changed (a record, an enable, the vertex array,
    // a deleted buffer, a reset): equal values mean the attributes are as they were.
    uint32_t GetVertexAttribGeneration() const { return m_VertexAttribGeneration; }
    void SetPatchVertices(int count);
    void SetStencilState(const StencilStateGLES* state, int reference);
    void SetWireframe(bool on);
    // Bits 0..3: red, green, blue, alpha written.
    void SetColorMask(uint32_t mask);
    uint32_t GetColorMask() const { return m_ColorMask; }
    void SetCullMode(int mode);
    void SetClipDistances(uint32_t mask);
    void ActiveTexture(int unit);
    int GetActiveTextureUnit() const { return m_ActiveTextureUnit; }
    void BindTexture(GLuint name, GLenum target);
    void BindTextureToUnit(int unit, GLuint name, GLenum target);
    GLuint GetBoundTexture(int unit) const { return m_TextureUnits[unit].name; }
    void BindSampler(int unit, GLuint sampler);
    void BindElementBuffer(GLuint name);
    void BindUniformBuffer(int index, GLuint name);
    void BindTransformFeedbackBuffer(int index, GLuint name);
    void BindStorageBuffer(int index, GLuint name);
    void BindAtomicCounterBuffer(int index, GLuint name);
    GLuint GetBufferBinding(int slot) const { return m_BufferBindings[slot]; }
    void ResetState(GLESContextRecord& context);

    // Commands.
    void DrawArrays(int topology, int firstVertex, int vertexCount, int instanceCount);
    void DrawElements(int topology, uintptr_t indexByteOffset, int indexCount, int baseVertex, int instanceCount,
                      int indexSize);
    void DrawArraysIndirect(int topology, GLuint indirectBuffer, uintptr_t byteOffset);
    void DrawElementsIndirect(int topology, GLuint indirectBuffer, uintptr_t byteOffset, int indexSize);
    void DrawWithTransformFeedback(int topology, int vertexCount);
    void DispatchCompute(int x, int y, int z);
    void DispatchComputeIndirect(GLuint indirectBuffer, uintptr_t byteOffset);
    void Clear(GLbitfield mask, const float color[4], bool alphaOnly, int stencil, float depth);
    void BlitFramebuffer(GLESObjectPair source, int readBufferIndex, GLESObjectPair destination,
                         GLESObjectPair resolve, const GLESRect& sourceRect, const GLESRect& destinationRect,
                         int blitMaskIndex);
    void BlitFramebufferSameSize(GLESObjectPair source, int readBufferIndex, GLESObjectPair destination, int width,
                                 int height, int blitMaskIndex);
    void SetDrawBuffers(int count, const GLenum* buffers);

    // Buffers (upload target index: 0 element array, 1 array, 2 copy write).
    GLenum BindDataBuffer(GLuint name, int targetIndex);
    GLuint CreateGLBuffer(int targetIndex, GLsizeiptr size, const void* data, GLenum usage);
    void BufferGLData(GLuint name, int targetIndex, GLsizeiptr size, const void* data, GLenum usage);
    void BufferGLSubData(GLuint name, int targetIndex, GLintptr offset, GLsizeiptr size, const void* data);
    void* MapGLBuffer(GLuint name, int targetIndex, GLintptr offset, GLsizeiptr length, GLbitfield access);
    void UnmapGLBuffer(GLuint name, int targetIndex);
    void FlushGLBuffer(GLuint name, int targetIndex, GLintptr offset, GLsizeiptr length);
    void CopyGLBuffer(GLuint source, GLuint destination, GLintptr sourceOffset, GLintptr destinationOffset,
                      GLsizeiptr size);
    void ClearGLBuffer(GLuint name, int targetIndex, GLintptr offset, GLsizeiptr length);
    void DeleteGLBuffer(GLuint& name);

    // Textures, samplers, renderbuffers.
    GLuint GenGLTexture();
    GLuint CreateGLTexture(GraphicsFormat format, GLenum target, int mipCount, int samples, int width,
                           int height, int depth);
    int AllocateGLTexture(GLuint name, GLenum target, GraphicsFormat format, int mipCount, int samples,
                          int width, int height, int depth);
    void DeleteGLTexture(GLuint& name);
    void UnbindGLTextureEverywhere(GLuint name);
    void UploadGLTexture(GLuint name, GLenum target, int faceOrLayer, GraphicsFormat format, int mipLevel,
                         int width, int height, int depth, GLsizei imageSize, const void* data);
    void UploadGLTextureRegion(GLuint name, GLenum target, GraphicsFormat format, int mipLevel, int x, int y,
                               int z, int width, int height, int depth, GLsizei imageSize, const void* data);
    void CopyGLTexture(GLuint sourceName, GLenum sourceTarget, int sourceLevel, int sourceX, int sourceY,
                       int sourceDepthOffset, int sourceElement, GLuint destinationName, GLenum destinationTarget,
                       int destinationLevel, int destinationX, int destinationY, int destinationDepthOffset,
                       int destinationElement, int width, int height, int depth, int levelCount, int layerCount);
    void GenerateGLMipmaps(GLuint name, GLenum target);
    void SetGLTextureParams(GLenum target, const GLESSamplingParams& params, int sRGBDecodeIndex);
    void SetGLTextureSwizzle(GLenum target, int red, int green, int blue, int alpha);
    GLuint CreateGLSampler(GLenum target, int filter, int wrapU, int wrapV, int wrapW, int anisotropy);
    void DeleteGLSampler(GLuint& name);
    void BindGLSampler(int unit, GLuint sampler) { BindSampler(unit, sampler); }
    void AttachGLTextureBuffer(GLuint texture, GraphicsFormat format, GLuint buffer);
    bool CreateGLSparseTexture(GLenum target, GraphicsFormat format, int mipCount, int width, int height,
                               int* pageWidth, int* pageHeight, int* sparseLevels);
    GLuint CreateGLRenderbuffer(int samples, GraphicsFormat format, int width, int height);
    void DeleteGLRenderbuffer(GLuint& name);

    GLESEntryPoints gl;

private:
    bool IsForeign(GLESObjectPair pair) const { return pair.name != 0 && pair.context != m_CurrentContext; }
    void BindBufferBaseCached(GLenum target, int slot, int index, GLuint name);
    // One of the six single binding slots (element array ... draw indirect), through the cache.
    void BindBufferSlot(int slot, GLuint name);
    void UnbindBufferEverywhere(GLuint name);
    void IssueEnable(int capability, bool enable);
    void NoteDraw();

    GLESTables* m_Tables;

    GLuint m_Program;
    bool m_ProgramUsesTessellation;
    GLESObjectPair m_Framebuffers[2];
    GLuint m_BufferBindings[kGLESBufferSlotCount];
    GLESObjectPair m_VertexArray;
    GLESObjectPair m_DefaultVertexArray;
    GLESVertexAttribRecord m_VertexAttribs[kGLESMaxVertexAttributes];
    uint32_t m_EnabledAttribs;
    uint32_t m_VertexAttribGeneration = 0;
    int m_CullMode;
    int m_PatchVertices;
    const StencilStateGLES* m_StencilState;
    int m_StencilReference;
    uint32_t m_EnabledCaps;
    bool m_Wireframe;
    uint32_t m_ColorMask;
    uint32_t m_ClipDistances;
    int m_ActiveTextureUnit;
    struct TextureUnit
    {
        GLuint name;
        GLenum target;
        GLuint sampler;
    } m_TextureUnits[kGLESMaxTextureUnits];

    GLESContextHandle m_CurrentContext;
    bool m_CacheValid;
    int m_ClearedStencil = -1;
    GLESObjectPair m_ClearedStencilFramebuffer;
};

// The wrapper of the device that was initialised last (buffers, textures and the shell use it).
ApiGLES* GetCurrentApiGLES();
void SetCurrentApiGLES(ApiGLES* api);
