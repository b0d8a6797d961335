// The OpenGL ES wrapper against the raw GL calls it stands for, on the Mesa context (llvmpipe); then the
// engine's GLES device against a raw loop of the same draws.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>
#include "Benchmarks/Support/AlphaBlendedStates.h"
#include "PlatformDependent/iPhonePlayer/GLESContext.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/GfxDevice/GfxTextureBinding.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/ShaderParamsBlock.h"
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/GpuProgramDeviceGLES.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Tests/Fixtures/GfxDevice/FakeShaderPropertyLookup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/GLESBufferPool.h"
#include "Runtime/GfxDevice/opengles/GLESExtensions.h"
#include "Runtime/GfxDevice/opengles/GraphicsCapsGLES.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
// Installed as the print hook around start-up and capability fills, so their log lines do not mix
// with the benchmark output.
bool Quiet(LogType, const char*, va_list)
{
    return false;
}

// One wrapper on the main context, made on first use and kept for the whole program. The context
// services come first, then the context, then Init, which needs a context to work on. The record
// is static so that it outlives the lambda.
ApiGLES& Api()
{
    static ApiGLES* api = [] {
        InstallGLESContextServices();
        GLESContext_InitMain();
        SetPrintHook(&Quiet);
        ApiGLES* made = new ApiGLES();
        static GLESContextRecord context;
        int level = 3;
        made->Init(context, level);
        made->ResetState(context);
        SetPrintHook(nullptr);
        return made;
    }();
    return *api;
}

// Counts the calls of the slots a frame uses, raw or through the cache.
int s_Calls = 0;
// The real entry points behind the counting functions. CountedSlots fills them before it installs
// those functions, which forward through them.
PFNGLENABLEPROC s_Enable;
PFNGLUSEPROGRAMPROC s_UseProgram;
PFNGLACTIVETEXTUREPROC s_ActiveTexture;
PFNGLBINDTEXTUREPROC s_BindTexture;
PFNGLCULLFACEPROC s_CullFace;
PFNGLDRAWARRAYSPROC s_DrawArrays;
void CountEnable(GLenum cap) { ++s_Calls; s_Enable(cap); }
void CountUseProgram(GLuint p) { ++s_Calls; s_UseProgram(p); }
void CountActiveTexture(GLenum unit) { ++s_Calls; s_ActiveTexture(unit); }
void CountBindTexture(GLenum target, GLuint name) { ++s_Calls; s_BindTexture(target, name); }
void CountCullFace(GLenum face) { ++s_Calls; s_CullFace(face); }
void CountDrawArrays(GLenum mode, GLint first, GLsizei count) { ++s_Calls; s_DrawArrays(mode, first, count); }

// Swaps counting functions into six slots of the wrapper's table and puts the saved table back on
// destruction. The cached and the raw frame both call through that table, so one counter measures
// both. Use one instance at a time: a second would store the counting functions as the real ones,
// and they would call themselves without end.
struct CountedSlots
{
    // The table is copied in the initialiser list, before the body replaces its first slot.
    explicit CountedSlots(ApiGLES& api) : api(api), saved(api.gl)
    {
        s_Enable = api.gl.glEnable, api.gl.glEnable = &CountEnable;
        s_UseProgram = api.gl.glUseProgram, api.gl.glUseProgram = &CountUseProgram;
        s_ActiveTexture = api.gl.glActiveTexture, api.gl.glActiveTexture = &CountActiveTexture;
        s_BindTexture = api.gl.glBindTexture, api.gl.glBindTexture = &CountBindTexture;
        s_CullFace = api.gl.glCullFace, api.gl.glCullFace = &CountCullFace;
        s_DrawArrays = api.gl.glDrawArrays, api.gl.glDrawArrays = &CountDrawArrays;
    }
    ~CountedSlots() { api.gl = saved; }
    ApiGLES& api;
    GLESEntryPoints saved;
};

const int kDraws = 1000;
// Two textures alternate every 50 draws; everything else is the same for the whole frame.
void FrameThroughCache(ApiGLES& api, const GLuint* textures)
{
    // (draw / 50) & 1 gives texture 0 for draws 0 to 49, texture 1 for 50 to 99, then 0 again. The
    // last block, 19, uses texture 1, so the next frame opens with a change as well.
    for (int draw = 0; draw < kDraws; ++draw)
    {
        api.Enable(kGLESCapBlend);
        api.Enable(kGLESCapDepthTest);
        api.UseProgram(0, false);
        api.BindTextureToUnit(0, textures[(draw / 50) & 1], GL_TEXTURE_2D);
        api.SetCullMode(2);
        api.DrawArrays(0, 0, 0, 1);
    }
}

// Eight calls per draw, glEnable three times among them, and each goes through a counted slot. A
// frame therefore reports 8,000 calls, the figure to hold the cached frame against.
void FrameRaw(ApiGLES& api, const GLuint* textures)
{
    const GLESEntryPoints& gl = api.gl;
    for (int draw = 0; draw < kDraws; ++draw)
    {
        gl.glEnable(GL_BLEND);
        gl.glEnable(GL_DEPTH_TEST);
        gl.glUseProgram(0);
        gl.glActiveTexture(GL_TEXTURE0);
        gl.glBindTexture(GL_TEXTURE_2D, textures[(draw / 50) & 1]);
        gl.glCullFace(GL_BACK);
        gl.glEnable(GL_CULL_FACE);
        // Zero vertices, so nothing is rasterised and the time is that of the calls.
        gl.glDrawArrays(GL_TRIANGLES, 0, 0);
    }
}

void BM_FrameThroughCache(benchmark::State& state)
{
    ApiGLES& api = Api();
    GLuint textures[2] = {api.GenGLTexture(), api.GenGLTexture()};
    // Installed after the textures are generated and zeroed below, so the count starts with the
    // first frame.
    CountedSlots counted(api);
    s_Calls = 0;
    int frames = 0;
    for (auto _ : state)
    {
        FrameThroughCache(api, textures);
        ++frames;
    }
    // Taken before the textures are deleted, so the clean-up has no share in the average.
    state.counters["glCallsPerFrame"] = double(s_Calls) / frames;
    api.DeleteGLTexture(textures[0]);
    api.DeleteGLTexture(textures[1]);
}
BENCHMARK(BM_FrameThroughCache)->Unit(benchmark::kMicrosecond);

void BM_FrameRaw(benchmark::State& state)
{
    ApiGLES& api = Api();
    GLuint textures[2] = {api.GenGLTexture(), api.GenGLTexture()};
    CountedSlots counted(api);
    s_Calls = 0;
    int frames = 0;
    for (auto _ : state)
    {
        FrameRaw(api, textures);
        ++frames;
    }
    state.counters["glCallsPerFrame"] = double(s_Calls) / frames;
    api.DeleteGLTexture(textures[0]);
    api.DeleteGLTexture(textures[1]);
    // The raw loop changed GL behind the cache.
    GLESContextRecord context;
    api.ResetState(context);
}
BENCHMARK(BM_FrameRaw)->Unit(benchmark::kMicrosecond);

const int kBufferSize = 4096;

// A dynamic buffer rewritten every frame: a pooled buffer per write, recycled behind fences.
void BM_PoolAcquireRelease(benchmark::State& state)
{
    ApiGLES& api = Api();
    std::vector<uint8_t> data(kBufferSize, 1);
    GLESBufferPool& pool = GetGLESBufferPool();
    for (auto _ : state)
    {
        DataBufferGLES* buffer = pool.Acquire(kBufferSize, kDataBufferVertexDynamic, false);
        buffer->Upload(0, kBufferSize, data.data());
        // No draw is issued here. The use is recorded while the buffer is still held, before
        // Release, so the pool has it on record when the buffer comes back.
        buffer->RecordGpuUse();
        pool.Release(buffer);
        pool.AdvanceFrame();
    }
    api.Submit(1);
    // The pool is torn down at the end of the run, so a later run does not start with buffers left
    // over from this one.
    DestroyGLESBufferPool();
}
BENCHMARK(BM_PoolAcquireRelease);

// The same rewrite by orphaning one GL buffer with glBufferData.
void BM_BufferDataOrphaning(benchmark::State& state)
{
    ApiGLES& api = Api();
    std::vector<uint8_t> data(kBufferSize, 1);
    GLuint name = api.CreateGLBuffer(kGLESBufferSlotCopyWrite, kBufferSize, nullptr, GL_DYNAMIC_DRAW);
    // Returns the GL target for the raw calls in the loop. They name no buffer, so they depend on
    // this binding staying in place.
    const GLenum target = api.BindDataBuffer(name, kGLESBufferSlotCopyWrite);
    for (auto _ : state)
    {
        // A null pointer asks for new storage of the same size. The driver can then let pending
        // work keep the old storage instead of waiting for it, and the next call fills the new
        // one.
        api.gl.glBufferData(target, kBufferSize, nullptr, GL_DYNAMIC_DRAW);
        api.gl.glBufferSubData(target, 0, kBufferSize, data.data());
    }
    api.Submit(1);
    api.DeleteGLBuffer(name);
}
BENCHMARK(BM_BufferDataOrphaning);

// Width and height in texels; at four bytes each, an image is 1024 * 1024 * 4 bytes, or 4 MiB.
const int kImageSize = 1024;

// A texture attached to a framebuffer that stays bound, so glReadPixels returns what the upload
// wrote. Both upload benchmarks use it, which gives them the same image and the same read-back
// path.
struct ImageTarget
{
    explicit ImageTarget(ApiGLES& api) : api(api), pixels(size_t(kImageSize) * kImageSize * 4, 0x5a)
    {
        texture = api.CreateGLTexture(kFormatRGBA8_UNorm, GL_TEXTURE_2D, 1, 1, kImageSize, kImageSize, 1);
        framebuffer = api.GenFramebuffer();
        // Bound under both indices: the attachment below goes to the draw framebuffer, while
        // glReadPixels takes its data from the read framebuffer.
        api.BindFramebuffer(0, framebuffer);
        api.BindFramebuffer(1, framebuffer);
        api.gl.glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    }
    ~ImageTarget()
    {
        // The framebuffer still refers to the texture, so it is deleted first.
        api.DeleteFramebuffer(framebuffer, GLESObjectPair());
        api.DeleteGLTexture(texture);
    }
    ApiGLES& api;
    std::vector<uint8_t> pixels;
    GLuint texture;
    GLESObjectPair framebuffer;
};

void BM_TextureUploadReadbackWrapper(benchmark::State& state)
{
    ApiGLES& api = Api();
    ImageTarget image(api);
    std::vector<uint8_t> readback(image.pixels.size());
    for (auto _ : state)
    {
        api.UploadGLTextureRegion(image.texture, GL_TEXTURE_2D, kFormatRGBA8_UNorm, 0, 0, 0, 0, kImageSize, kImageSize,
                                  1, GLsizei(image.pixels.size()), image.pixels.data());
        // Reading into client memory makes GL complete the upload, so an iteration covers the
        // transfer itself and not just the queuing of it.
        api.gl.glReadPixels(0, 0, kImageSize, kImageSize, GL_RGBA, GL_UNSIGNED_BYTE, readback.data());
        benchmark::DoNotOptimize(readback.data());
    }
}
// Five repetitions, reported as aggregates, since single runs of such large copies vary.
BENCHMARK(BM_TextureUploadReadbackWrapper)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_TextureUploadReadbackRaw(benchmark::State& state)
{
    ApiGLES& api = Api();
    ImageTarget image(api);
    std::vector<uint8_t> readback(image.pixels.size());
    // Bound once before timing; glTexSubImage2D works on the bound texture, whereas the wrapper is
    // given the texture by name on each call.
    api.BindTexture(image.texture, GL_TEXTURE_2D);
    for (auto _ : state)
    {
        api.gl.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kImageSize, kImageSize, GL_RGBA, GL_UNSIGNED_BYTE,
                               image.pixels.data());
        api.gl.glReadPixels(0, 0, kImageSize, kImageSize, GL_RGBA, GL_UNSIGNED_BYTE, readback.data());
        benchmark::DoNotOptimize(readback.data());
    }
}
BENCHMARK(BM_TextureUploadReadbackRaw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
} // namespace



// Every GL call of the device, counted by wrapping each filled slot.
namespace devicecount
{
// Expands the entry point list into one enumerator per GL function. The values serve as distinct
// template arguments for the trampolines, and kSlotCount ends up as the length of the list.
enum Slot
{
#define GLES_CORE_ENTRY_POINT(name, type) k_##name,
#define GLES_EXTENSION_ENTRY_POINT(name, type) k_##name,
#include "Runtime/GfxDevice/opengles/GLESEntryPoints.inc"
#undef GLES_CORE_ENTRY_POINT
#undef GLES_EXTENSION_ENTRY_POINT
    kSlotCount
};
int64_t g_Calls = 0;
// Left undefined; the specialisation below takes function pointers apart into return type and
// arguments.
template <int Id, typename F> struct Trampoline;
// One counting wrapper per slot. The Id keeps slots of equal signature apart: glEnable and
// glDisable both take a GLenum and return nothing, and without it they would share one real
// pointer.
template <int Id, typename R, typename... A> struct Trampoline<Id, R (*)(A...)>
{
    static inline R (*real)(A...) = nullptr;
    static R Call(A... args)
    {
        ++g_Calls;
        // Valid for void functions as well, since a void call may be returned from a void
        // function.
        return real(args...);
    }
};
// Counts calls over the whole table, where CountedSlots covers six entries. The same rule holds:
// one instance at a time, or a trampoline would be stored as its own target and recurse.
struct Counter
{
    explicit Counter(ApiGLES& api) : api(api), saved(api.gl)
    {
// A null slot is left null, so code that tests an entry point for presence gets the same answer as
// without the counter.
#define GLES_CORE_ENTRY_POINT(name, type)                                                                              \
    if (api.gl.name != nullptr)                                                                                        \
    {                                                                                                                  \
        Trampoline<k_##name, type>::real = api.gl.name;                                                                \
        api.gl.name = &Trampoline<k_##name, type>::Call;                                                               \
    }
// Extension entries are wrapped exactly like core ones, so they reuse the macro above.
#define GLES_EXTENSION_ENTRY_POINT(name, type) GLES_CORE_ENTRY_POINT(name, type)
#include "Runtime/GfxDevice/opengles/GLESEntryPoints.inc"
#undef GLES_CORE_ENTRY_POINT
#undef GLES_EXTENSION_ENTRY_POINT
        // Reset on construction, so each benchmark starts from zero; the total can still be read
        // after the table is restored.
        g_Calls = 0;
    }
    ~Counter() { api.gl = saved; }
    ApiGLES& api;
    GLESEntryPoints saved;
};
} // namespace devicecount

namespace
{

// Both stages share one source and are chosen by the VERTEX and FRAGMENT defines. Positions pass
// straight through, so vertices are given in clip space, and the colour is the uniform times the
// texel at the texture's centre.
const char kSpriteShader[] = "#version 300 es\n"
                             "#ifdef VERTEX\n"
                             "in highp vec4 in_POSITION0;\n"
                             "void main() { gl_Position = in_POSITION0; }\n"
                             "#endif\n"
                             "#ifdef FRAGMENT\n"
                             "precision highp float;\n"
                             "uniform vec4 _Color;\n"
                             "uniform sampler2D _MainTex;\n"
                             "out vec4 SV_Target0;\n"
                             "void main() { SV_Target0 = _Color * texture(_MainTex, vec2(0.5)); }\n"
                             "#endif\n";

int32_t SelectOpenGLES3()
{
    return 3;
}

// One device with a sprite program, a quad and two textures, made on first use.
struct DeviceScene
{
    GfxDeviceGLES* device = nullptr;
    // Registered by address in the constructor, so the scene has to stay alive while the device
    // looks up properties; Scene() allocates it and keeps it.
    FakeShaderPropertyLookup lookup;
    // The output structure holds a pointer to this string, so it is a member and not a local.
    core::string name = "Sprite";
    CreateGpuProgramOutput output;
    GlslGpuProgramGLES* program = nullptr;
    dynamic_array<uint8_t> block{kMemTempAlloc};
    GfxBuffer* vertices = nullptr;
    VertexDeclaration* declaration = nullptr;
    TextureID textures[2];
    DeviceBlendState* blend = nullptr;
    DeviceDepthState* depth = nullptr;
    DeviceRasterState* raster = nullptr;
    DeviceStencilState* stencil = nullptr;
    int colorName = 0;

    DeviceScene()
    {
        // The wrapper is not needed here; the call makes sure the GL context exists before the
        // device is created.
        Api();
        SetPrintHook(&Quiet);
        GetGfxDeviceStartupHooks().getSelectedRenderingAPI = &SelectOpenGLES3;
        RegisterGfxDeviceGLES();
        SetShaderPropertyLookup(&lookup);
        device = static_cast<GfxDeviceGLES*>(CreateGfxDeviceGLES(kGfxRendererOpenGLES3x));
        device->CreateOffscreenBackBuffer(64, 64);
        output.shaderName = &name;
        // Fills output as well as returning the program; the parameter block and the shader
        // binding below both need output.newParams.
        program = CreateGpuProgramGLES(*GetGpuProgramDeviceGLES(), core::string_ref(kSpriteShader), output);
        FakePropertySheet sheet;
        colorName = lookup.ResolveName("_Color");
        // White, so the product in the shader leaves the texel's colour unchanged.
        sheet.values[{colorName, kShaderPropertyVector}] = {{1.0f, 1.0f, 1.0f, 1.0f}, 1};
        WriteFullShaderParamsBlock(*output.newParams, sheet.Get(), nullptr, block, 0, nullptr, nullptr);
        // Four corners of three floats, 12 bytes apart: bottom left, top left, bottom right, top
        // right, the order a triangle strip needs for a full quad. From -0.5 to 0.5 it covers a
        // quarter of the clip-space square.
        const float quad[12] = {-0.5f, -0.5f, 0, -0.5f, 0.5f, 0, 0.5f, -0.5f, 0, 0.5f, 0.5f, 0};
        GfxBufferDesc desc;
        desc.size = sizeof(quad);
        desc.stride = 12;
        desc.target = kGfxBufferTargetVertex;
        vertices = device->CreateBuffer(desc);
        device->InitBuffer(vertices, quad);
        VertexChannelsInfo layout = {};
        layout.channels[0] = {0, 0, 0, 3};
        declaration = device->CreateVertexDeclaration(layout);
        // Both textures hold the same white texel. They differ in name alone, so switching between
        // them costs a bind without changing the picture.
        const uint8_t texel[4] = {255, 255, 255, 255};
        for (TextureID& texture : textures)
        {
            texture = device->CreateTextureID();
            device->UploadTexture2D(texture, 2, texel, sizeof(texel), 1, 1, kFormatRGBA8_UNorm, 1, 0);
        }
        const AlphaBlendedStates states = CreateAlphaBlendedStates(*device);
        blend = states.blend;
        depth = states.depth;
        raster = states.raster;
        stencil = states.stencil;
        // The three arrays run in parallel: index 1 holds the program, its parameters and its
        // data, and the remaining entries are null.
        GpuProgram* programs[kShaderTypeCount] = {nullptr, program};
        const GpuProgramParameters* parameters[kShaderTypeCount] = {nullptr, output.newParams};
        const uint8_t* data[kShaderTypeCount] = {nullptr, block.data()};
        // Bound once here. DeviceSpriteFrame sets states and textures but no shaders, so it
        // depends on this call.
        device->SetShadersThreadable(programs, parameters, data);
        SetPrintHook(nullptr);
    }
};

DeviceScene& Scene()
{
    static DeviceScene* scene = new DeviceScene();
    return *scene;
}

// 1,000 sprite-like draws: the same states every draw, the texture alternating every 50.
void DeviceSpriteFrame(DeviceScene& scene)
{
    GfxDeviceGLES& device = *scene.device;
    // The stride of 12 matches the three floats per vertex written in the constructor.
    const VertexStreamSource stream = {scene.vertices, 12};
    DrawBuffersRange range;
    range.topology = kPrimitiveTriangleStrip;
    range.vertexCount = 4;
    for (int draw = 0; draw < kDraws; ++draw)
    {
        device.SetBlendState(scene.blend);
        device.SetDepthState(scene.depth);
        device.SetRasterState(scene.raster);
        device.SetStencilState(scene.stencil, 0);
        const GfxTextureBinding binding = {0, 0, 0, scene.textures[(draw / 50) & 1].m_ID};
        device.SetTextures(kShaderFragment, 1, &binding);
        device.DrawBuffers(nullptr, kPrimitiveTriangleStrip, &stream, 1, &range, 1, scene.declaration);
    }
}

void BM_DeviceSpriteDraws(benchmark::State& state)
{
    DeviceScene& scene = Scene();
    // Other benchmarks on the shared context may have changed GL since the device last drew, so
    // its cached state is dropped before measuring.
    scene.device->InvalidateState();
    // Placed after the invalidation, so calls made by that step itself are not counted; states
    // sent again in the first frame are.
    devicecount::Counter counter(scene.device->GetApi());
    int64_t frames = 0;
    for (auto _ : state)
    {
        DeviceSpriteFrame(scene);
        // Inside the timed loop, as glFinish is in the raw loop, so both sides include the end of
        // the frame.
        scene.device->FinishRendering();
        ++frames;
    }
    state.counters["glCallsPerDraw"] = double(devicecount::g_Calls) / double(frames * kDraws);
}
BENCHMARK(BM_DeviceSpriteDraws)->Unit(benchmark::kMicrosecond);

// The same draws as a raw loop that sets every state each draw, on the same context.
void BM_RawSpriteDraws(benchmark::State& state)
{
    DeviceScene& scene = Scene();
    GfxDeviceGLES& device = *scene.device;
    // The raw loop binds no framebuffer itself and draws into whatever this call leaves bound.
    device.GetFramebuffer().PrepareForDraw(false);
    // A reference, not a copy: the counter made below patches this table in place, and calls
    // through a copy would go uncounted.
    const GLESEntryPoints& raw = device.GetApi().gl;
    // From the program itself: the wrapper's cache is reset after every run of a raw loop.
    const GLuint program = scene.program->GetVariant(0).program;
    // Locations and names are fetched before the counter exists, so neither the time nor the call
    // count includes them.
    const GLint color = raw.glGetUniformLocation(program, "_Color");
    const GLint sampler = raw.glGetUniformLocation(program, "_MainTex");
    const GLuint buffer = static_cast<BufferGLES*>(scene.vertices)->GetDataBuffer()->GetName();
    const GLuint names[2] = {GLuint(reinterpret_cast<uintptr_t>(device.GetNativeTexturePointer(scene.textures[0]))),
                             GLuint(reinterpret_cast<uintptr_t>(device.GetNativeTexturePointer(scene.textures[1])))};
    const float white[4] = {1, 1, 1, 1};
    // The context is shared: the frame loops above draw without a framebuffer and leave
    // GL_INVALID_FRAMEBUFFER_OPERATION behind. Taken as this loop's, it skipped only the first
    // repetition, and the benchmark library then reads that run's unset statistics and crashes.
    while (raw.glGetError() != GL_NO_ERROR)
    {
    }
    devicecount::Counter counter(device.GetApi());
    int64_t frames = 0;
    for (auto _ : state)
    {
        // Eighteen calls per draw, plus one glFinish per frame: 18,001 calls over 1,000 draws
        // report as 18.001.
        for (int draw = 0; draw < kDraws; ++draw)
        {
            raw.glEnable(GL_BLEND);
            raw.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ZERO);
            raw.glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
            raw.glColorMask(1, 1, 1, 1);
            raw.glEnable(GL_DEPTH_TEST);
            raw.glDepthFunc(GL_LEQUAL);
            raw.glDepthMask(GL_FALSE);
            raw.glDisable(GL_CULL_FACE);
            raw.glDisable(GL_STENCIL_TEST);
            raw.glUseProgram(program);
            raw.glUniform4fv(color, 1, white);
            raw.glUniform1i(sampler, 0);
            raw.glActiveTexture(GL_TEXTURE0);
            raw.glBindTexture(GL_TEXTURE_2D, names[(draw / 50) & 1]);
            raw.glBindBuffer(GL_ARRAY_BUFFER, buffer);
            raw.glEnableVertexAttribArray(0);
            // With a buffer bound to GL_ARRAY_BUFFER the null pointer means offset 0 in it, so
            // glBindBuffer has to come first.
            raw.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
            raw.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        raw.glFinish();
        ++frames;
    }
    // Read before glGetError below, which goes through a counted slot too and would add to the
    // total.
    state.counters["glCallsPerDraw"] = double(devicecount::g_Calls) / double(frames * kDraws);
    // A rejected call would make the reference cheaper than the work it stands for.
    if (raw.glGetError() != GL_NO_ERROR)
        state.SkipWithError("the raw loop raised a GL error");
    // The raw loop changed GL behind the device's caches.
    device.InvalidateState();
}
BENCHMARK(BM_RawSpriteDraws)->Unit(benchmark::kMicrosecond);

// Uniform upload: the stamped path sends a value only when a newer block changed it; the unconditional
// path calls glUniform4fv for every draw.
void BM_StampedUniformUpload(benchmark::State& state)
{
    DeviceScene& scene = Scene();
    GfxDeviceGLES& device = *scene.device;
    // Holds the same white for the whole run, so setting it again for a draw brings no new value
    // to upload.
    FakePropertySheet sheet;
    sheet.values[{scene.colorName, kShaderPropertyVector}] = {{1.0f, 1.0f, 1.0f, 1.0f}, 1};
    const VertexStreamSource stream = {scene.vertices, 12};
    DrawBuffersRange range;
    range.vertexCount = 4;
    // Counts from here on; shaders and other states are left as the scene and earlier benchmarks
    // set them, so the loop deals with properties and draws alone.
    devicecount::Counter counter(device.GetApi());
    int64_t draws = 0;
    for (auto _ : state)
    {
        for (int draw = 0; draw < kDraws; ++draw)
        {
            // Called before each draw although nothing changed: the cost under test is finding out
            // that no upload is needed.
            device.SetShaderPropertiesCopied(*sheet.Get());
            device.DrawBuffers(nullptr, kPrimitiveTriangleStrip, &stream, 1, &range, 1, scene.declaration);
        }
        device.FinishRendering();
        draws += kDraws;
    }
    state.counters["glCallsPerDraw"] = double(devicecount::g_Calls) / double(draws);
}
BENCHMARK(BM_StampedUniformUpload)->Unit(benchmark::kMicrosecond);

// State is set once before the loop, leaving two calls per draw. With one glFinish per frame that
// is 2,001 calls over 1,000 draws, reported as 2.001.
void BM_UnconditionalUniformUpload(benchmark::State& state)
{
    DeviceScene& scene = Scene();
    GfxDeviceGLES& device = *scene.device;
    device.GetFramebuffer().PrepareForDraw(false);
    const GLESEntryPoints& raw = device.GetApi().gl;
    const GLuint program = scene.program->GetVariant(0).program;
    const GLint color = raw.glGetUniformLocation(program, "_Color");
    const GLint sampler = raw.glGetUniformLocation(program, "_MainTex");
    const GLuint buffer = static_cast<BufferGLES*>(scene.vertices)->GetDataBuffer()->GetName();
    const float white[4] = {1, 1, 1, 1};
    // glUniform1i writes to the program in use, so the program is made current first.
    raw.glUseProgram(program);
    raw.glUniform1i(sampler, 0);
    raw.glBindBuffer(GL_ARRAY_BUFFER, buffer);
    raw.glEnableVertexAttribArray(0);
    raw.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    devicecount::Counter counter(device.GetApi());
    int64_t draws = 0;
    for (auto _ : state)
    {
        for (int draw = 0; draw < kDraws; ++draw)
        {
            raw.glUniform4fv(color, 1, white);
            raw.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        raw.glFinish();
        draws += kDraws;
    }
    state.counters["glCallsPerDraw"] = double(devicecount::g_Calls) / double(draws);
    if (raw.glGetError() != GL_NO_ERROR)
        state.SkipWithError("the raw loop raised a GL error");
    // The program, buffer and vertex attributes were set behind the device's caches, so those are
    // dropped before another benchmark draws.
    device.InvalidateState();
}
BENCHMARK(BM_UnconditionalUniformUpload)->Unit(benchmark::kMicrosecond);

// The capability fill runs once per device start: InitGraphicsCapsGLES as the wrapper's start calls it,
// against the GL queries it issues made alone (the same glGetString and glGetIntegerv calls, recorded
// from one fill and replayed raw). The console lines go to a hook that drops them.
std::vector<GLenum> s_StringQueries;
// Kept apart from the string queries, so the replay issues the strings first and then the
// integers, not in their original mix.
std::vector<GLenum> s_IntegerQueries;
PFNGLGETSTRINGPROC s_GetString = nullptr;
PFNGLGETINTEGERVPROC s_GetIntegerv = nullptr;
// A table slot holds a plain function pointer with no room for state, hence the file-level lists.
// The GL calling convention has to match the slot's type.
const GLubyte* GL_APIENTRY RecordGetString(GLenum name)
{
    s_StringQueries.push_back(name);
    return s_GetString(name);
}
void GL_APIENTRY RecordGetIntegerv(GLenum name, GLint* value)
{
    s_IntegerQueries.push_back(name);
    s_GetIntegerv(name, value);
}

// Collected once and handed to both capability benchmarks, so gathering the extension names is not
// part of the timed fill.
const GLExtensionNameList& CapsExtensions()
{
    static const GLExtensionNameList names = []
    {
        GLExtensionNameList collected;
        CollectGLExtensions(Api(), collected);
        return collected;
    }();
    return names;
}

void BM_InitGraphicsCapsGLES(benchmark::State& state)
{
    ApiGLES& api = Api();
    const GLExtensionNameList& names = CapsExtensions();
    SetPrintHook(&Quiet);
    for (auto _ : state)
    {
        // Declared inside the loop, so each fill starts from level 3 whatever the call before did
        // with its own variable.
        int level = 3;
        InitGraphicsCapsGLES(api, GetGraphicsCapsForUpdate(), level, names);
        benchmark::DoNotOptimize(GetGraphicsCaps().maxRenderTargets);
    }
    SetPrintHook(nullptr);
}
BENCHMARK(BM_InitGraphicsCapsGLES)->Unit(benchmark::kMicrosecond);

void BM_InitGraphicsCapsGLESQueriesAlone(benchmark::State& state)
{
    ApiGLES& api = Api();
    // A copy this time, taken before the slots are replaced, because it is what the table is
    // restored from.
    const GLESEntryPoints saved = api.gl;
    // The real functions are stored before the recorders go in, since the recorders forward
    // through them.
    s_GetString = api.gl.glGetString;
    s_GetIntegerv = api.gl.glGetIntegerv;
    api.gl.glGetString = &RecordGetString;
    api.gl.glGetIntegerv = &RecordGetIntegerv;
    // The library may call this function several times to settle the iteration count; without
    // clearing, the queries of earlier calls would be replayed too.
    s_StringQueries.clear();
    s_IntegerQueries.clear();
    SetPrintHook(&Quiet);
    int level = 3;
    InitGraphicsCapsGLES(api, GetGraphicsCapsForUpdate(), level, CapsExtensions());
    SetPrintHook(nullptr);
    // The table is restored before timing, and the replay calls the stored pointers directly, so
    // nothing is recorded while the loop walks the lists.
    api.gl = saved;
    for (auto _ : state)
    {
        for (GLenum name : s_StringQueries)
            benchmark::DoNotOptimize(s_GetString(name));
        GLint value = 0;
        for (GLenum name : s_IntegerQueries)
            s_GetIntegerv(name, &value);
        benchmark::DoNotOptimize(value);
    }
    // Queries replayed per iteration, strings and integers together, to set the time against.
    state.counters["glQueries"] = double(s_StringQueries.size() + s_IntegerQueries.size());
}
BENCHMARK(BM_InitGraphicsCapsGLESQueriesAlone)->Unit(benchmark::kMicrosecond);
} // namespace
