// The OpenGL ES wrapper against the raw GL calls it stands for, on the Mesa context (llvmpipe).
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>
#include "PlatformDependent/iPhonePlayer/GLESContext.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/GLESBufferPool.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
bool Quiet(LogType, const char*, va_list)
{
    return false;
}

ApiGLES& Api()
{
    static ApiGLES* api = [] {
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

struct CountedSlots
{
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
        gl.glDrawArrays(GL_TRIANGLES, 0, 0);
    }
}

void BM_FrameThroughCache(benchmark::State& state)
{
    ApiGLES& api = Api();
    GLuint textures[2] = {api.GenGLTexture(), api.GenGLTexture()};
    CountedSlots counted(api);
    s_Calls = 0;
    int frames = 0;
    for (auto _ : state)
    {
        FrameThroughCache(api, textures);
        ++frames;
    }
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
        buffer->RecordGpuUse();
        pool.Release(buffer);
        pool.AdvanceFrame();
    }
    api.Submit(1);
    DestroyGLESBufferPool();
}
BENCHMARK(BM_PoolAcquireRelease);

// The same rewrite by orphaning one GL buffer with glBufferData.
void BM_BufferDataOrphaning(benchmark::State& state)
{
    ApiGLES& api = Api();
    std::vector<uint8_t> data(kBufferSize, 1);
    GLuint name = api.CreateGLBuffer(kGLESBufferSlotCopyWrite, kBufferSize, nullptr, GL_DYNAMIC_DRAW);
    const GLenum target = api.BindDataBuffer(name, kGLESBufferSlotCopyWrite);
    for (auto _ : state)
    {
        api.gl.glBufferData(target, kBufferSize, nullptr, GL_DYNAMIC_DRAW);
        api.gl.glBufferSubData(target, 0, kBufferSize, data.data());
    }
    api.Submit(1);
    api.DeleteGLBuffer(name);
}
BENCHMARK(BM_BufferDataOrphaning);

const int kImageSize = 1024;

struct ImageTarget
{
    explicit ImageTarget(ApiGLES& api) : api(api), pixels(size_t(kImageSize) * kImageSize * 4, 0x5a)
    {
        texture = api.CreateGLTexture(kFormatRGBA8_UNorm, GL_TEXTURE_2D, 1, 1, kImageSize, kImageSize, 1);
        framebuffer = api.GenFramebuffer();
        api.BindFramebuffer(0, framebuffer);
        api.BindFramebuffer(1, framebuffer);
        api.gl.glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    }
    ~ImageTarget()
    {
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
        api.gl.glReadPixels(0, 0, kImageSize, kImageSize, GL_RGBA, GL_UNSIGNED_BYTE, readback.data());
        benchmark::DoNotOptimize(readback.data());
    }
}
BENCHMARK(BM_TextureUploadReadbackWrapper)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_TextureUploadReadbackRaw(benchmark::State& state)
{
    ApiGLES& api = Api();
    ImageTarget image(api);
    std::vector<uint8_t> readback(image.pixels.size());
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

BENCHMARK_MAIN();
