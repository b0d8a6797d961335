// A frame of 1,000 billboard particles on the OpenGL ES device (Mesa, llvmpipe): the quads written by
// the particle generator straight into the device's mapped vertex buffer and drawn with the shared
// quad indices, next to a raw GL loop that uploads the same vertex bytes and draws them.
// Both sides reuse their buffers from frame to frame (the device's pool through its frame ends, the
// raw loop through a ring of three), so neither pays fresh pages each frame; llvmpipe's own threads
// and the shared machine make single frames noisy, so the ratio is taken from medians of frames
// run in turn.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>
#include "Benchmarks/Support/AlphaBlendedStates.h"
#include "PlatformDependent/iPhonePlayer/GLESContext.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GfxDrawTypes.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/ShaderParamsBlock.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/GpuProgramDeviceGLES.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleBillboardGeneration.h"
#include "Tests/Fixtures/GfxDevice/FakeShaderPropertyLookup.h"
#include "Tests/Runtime/ParticleSystem/Geometry/ParticleGeometryTestScene.h"

namespace
{
// With 1,000 quads the vertices number 4,000, so the highest index is 3,999 and fits the 16-bit
// indices both sides draw with. Past 16,384 quads the uint16_t arithmetic would wrap.
const size_t kParticles = 1000;
// The attribute offsets 0, 12, 24 and 28 are written out by hand twice, in the vertex declaration
// and in RawFrame. A change to ParticleTestVertex has to reach both places.
const uint32_t kStride = sizeof(ParticleTestVertex);
const uint32_t kVertexBytes = kParticles * 4 * kStride;
const uint32_t kIndexCount = kParticles * 6;

// Print hook that answers false to each message without reading it. It is installed only while the
// scene is being built.
bool Quiet(LogType, const char*, va_list)
{
    return false;
}

// Answer to the device's startup question of which API to use; it has to agree with the
// kGfxRendererOpenGLES3x asked for when the device is created.
int32_t SelectOpenGLES3()
{
    return 3;
}

// The particles' unlit program: position, colour and UV of the default layout, no texture.
const char kParticleProgram[] = "#version 300 es\n"
                                "#ifdef VERTEX\n"
                                "in highp vec4 in_POSITION0;\n"
                                "in lowp vec4 in_COLOR0;\n"
                                "in highp vec2 in_TEXCOORD0;\n"
                                "out lowp vec4 vs_COLOR0;\n"
                                "void main() { gl_Position = vec4(in_POSITION0.xy * 0.01 - 0.5, 0.0, 1.0);\n"
                                "  vs_COLOR0 = in_COLOR0 * vec4(in_TEXCOORD0, 1.0, 1.0); }\n"
                                "#endif\n"
                                "#ifdef FRAGMENT\n"
                                "precision highp float;\n"
                                "in lowp vec4 vs_COLOR0;\n"
                                "out vec4 SV_Target0;\n"
                                "void main() { SV_Target0 = vs_COLOR0; }\n"
                                "#endif\n";

// The device with the program, a dynamic vertex buffer, the quad indices and the blend of particles.
struct ParticleFrameScene
{
    GfxDeviceGLES* device = nullptr;
    FakeShaderPropertyLookup lookup;
    // The creation output keeps a pointer to this string, so a scene must stay where it was
    // constructed.
    core::string name = "Particles";
    CreateGpuProgramOutput output;
    GlslGpuProgramGLES* program = nullptr;
    // Parameter values for the program, written once in the constructor; SetStates passes their
    // address to the device each frame.
    dynamic_array<uint8_t> block{kMemTempAlloc};
    GfxBuffer* vertices = nullptr;
    GfxBuffer* indices = nullptr;
    VertexDeclaration* declaration = nullptr;
    DeviceBlendState* blend = nullptr;
    DeviceDepthState* depth = nullptr;
    DeviceRasterState* raster = nullptr;
    DeviceStencilState* stencil = nullptr;
    ParticleGeometryTestScene particles{kParticles};
    // Kept after the engine's upload because RawFrame fills its own index buffer from the same
    // array.
    std::vector<uint16_t> quadIndices;

    // The steps depend on each other: the GL context comes first, then the hooks and the
    // registration, then the device, and only then the program, buffers and states that are made
    // through it.
    ParticleFrameScene()
    {
        InstallGLESContextServices();
        GLESContext_InitMain();
        SetPrintHook(&Quiet);
        GetGfxDeviceStartupHooks().getSelectedRenderingAPI = &SelectOpenGLES3;
        RegisterGfxDeviceGLES();
        SetShaderPropertyLookup(&lookup);
        device = static_cast<GfxDeviceGLES*>(CreateGfxDeviceGLES(kGfxRendererOpenGLES3x));
        // Both sides draw into this small target, which keeps the pixel work low beside the vertex
        // work.
        device->CreateOffscreenBackBuffer(64, 64);
        output.shaderName = &name;
        // Creating the program also fills output.newParams, which the parameter block below and
        // SetStates both read, so this has to come before them.
        program = CreateGpuProgramGLES(*GetGpuProgramDeviceGLES(), core::string_ref(kParticleProgram), output);
        FakePropertySheet sheet;
        WriteFullShaderParamsBlock(*output.newParams, sheet.Get(), nullptr, block, 0, nullptr, nullptr);

        GfxBufferDesc vertexDesc;
        vertexDesc.size = kVertexBytes;
        vertexDesc.stride = kStride;
        vertexDesc.target = kGfxBufferTargetVertex;
        vertexDesc.usage = 1;
        vertices = device->CreateBuffer(vertexDesc);
        // Starting contents only: EngineFrame::Draw writes the whole buffer again before it draws.
        std::vector<uint8_t> zero(kVertexBytes, 0);
        device->InitBuffer(vertices, zero.data());
        // Two triangles for each quad, sharing the corners 0 and 2. Quad 2 starts at vertex 8 and
        // gives 8, 9, 10, 10, 11, 8.
        for (uint16_t quad = 0; quad < kParticles; ++quad)
            for (uint16_t corner : {0, 1, 2, 2, 3, 0})
                quadIndices.push_back(uint16_t(quad * 4 + corner));
        GfxBufferDesc indexDesc;
        indexDesc.size = kIndexCount * sizeof(uint16_t);
        indexDesc.stride = sizeof(uint16_t);
        indexDesc.target = kGfxBufferTargetIndex;
        indices = device->CreateBuffer(indexDesc);
        device->InitBuffer(indices, quadIndices.data());

        // Each entry gives stream, byte offset, format and component count. The normal fills bytes
        // 12 to 23 although the program does not read it; leaving those bytes out would shift the
        // colour and UV.
        VertexChannelsInfo layout = {};
        layout.channels[kShaderChannelVertex] = {0, 0, kVertexFormatFloat, 3};
        layout.channels[kShaderChannelNormal] = {0, 12, kVertexFormatFloat, 3};
        layout.channels[kShaderChannelColor] = {0, 24, kVertexFormatColor, 4};
        layout.channels[kShaderChannelTexCoord0] = {0, 28, kVertexFormatFloat, 2};
        declaration = device->CreateVertexDeclaration(layout);

        // RawFrame::Draw sets blending, depth, culling and stencil by hand to stand against these
        // states. If one side changes, the other must follow, or the ratio compares different
        // work.
        const AlphaBlendedStates states = CreateAlphaBlendedStates(*device);
        blend = states.blend;
        depth = states.depth;
        raster = states.raster;
        stencil = states.stencil;

        // A 40 x 25 grid of unit particles over the screen.
        for (size_t i = 0; i < kParticles; ++i)
        {
            // x runs from 0 to 39 * 2.5 = 97.5 and y from 0 to 24 * 4 = 96. The vertex shader's *
            // 0.01 - 0.5 turns these centres into -0.5 to 0.475 and -0.5 to 0.46.
            particles.particles.position[0][i] = float(i % 40) * 2.5f;
            particles.particles.position[1][i] = float(i / 40) * 4.0f;
            particles.particles.rotation[2][i] = float(i) * 0.01f;
        }
        // The hook goes away once setup is over, so messages raised during the frames no longer
        // end in Quiet.
        SetPrintHook(nullptr);
    }

    // Binds all that a draw needs apart from the buffers. The arrays are indexed by shader type
    // and only slot 1 is filled, since the one GLSL text holds both the vertex and the fragment
    // stage. The three arrays must agree slot by slot.
    void SetStates()
    {
        device->SetBlendState(blend);
        device->SetDepthState(depth);
        device->SetRasterState(raster);
        device->SetStencilState(stencil, 0);
        GpuProgram* programs[kShaderTypeCount] = {nullptr, program};
        const GpuProgramParameters* parameters[kShaderTypeCount] = {nullptr, output.newParams};
        const uint8_t* data[kShaderTypeCount] = {nullptr, block.data()};
        device->SetShadersThreadable(programs, parameters, data);
    }

    // Writes four vertices for each particle, kVertexBytes in all, so out must have that much
    // room. Both sides get their vertices here, which is what makes their bytes equal.
    void WriteQuads(uint8_t* out)
    {
        GenerateParticleQuads(out, particles.job.params, particles.job.settings, particles.modules,
                              particles.particles, *particles.buffers);
    }
};

// The first caller pays for the setup, before its timed loop begins. The scene is shared by all
// three benchmarks and is not destroyed at exit, so no GL call runs during static destruction.
ParticleFrameScene& Scene()
{
    static ParticleFrameScene* scene = new ParticleFrameScene();
    return *scene;
}

// The particle frame: quads generated into the mapped buffer, one draw of all of them, the frame's
// end (which lets the pool hand the vertex storage out again) and the wait for the pixels.
struct EngineFrame
{
    ParticleFrameScene& scene;
    // Filled once and passed to each draw; it refers to the scene's buffer object, which stays the
    // same from frame to frame.
    VertexStreamSource stream;
    DrawBuffersRange range;

    explicit EngineFrame(ParticleFrameScene& s) : scene(s), stream{s.vertices, kStride}
    {
        range.topology = kPrimitiveTriangles;
        range.indexCount = kIndexCount;
        range.vertexCount = kParticles * 4;
    }

    // The write has to be closed before the draw reads the buffer, and the final wait puts the
    // rasterizing inside the measured time, as glFinish does on the raw side.
    void Draw()
    {
        GfxDeviceGLES& device = *scene.device;
        device.BeginFrame();
        // The pointer may be used only until EndBufferWrite. The range covers the whole buffer and
        // the generator fills all of it, so nothing from the last frame is relied on.
        uint8_t* mapped = static_cast<uint8_t*>(device.BeginBufferWrite(scene.vertices, 0, kVertexBytes));
        scene.WriteQuads(mapped);
        device.EndBufferWrite(scene.vertices, kVertexBytes);
        // Set again each frame, because in the paired benchmark raw GL calls have changed the
        // context since the last one.
        scene.SetStates();
        device.DrawBuffers(scene.indices, kPrimitiveTriangles, &stream, 1, &range, 1, scene.declaration);
        device.EndFrame();
        device.FinishRendering();
    }
};

// The same quads' bytes, made once, uploaded into the next of three buffers and drawn by raw GL
// calls that set every state.
struct RawFrame
{
    // The device's own table of GL functions, so both sides call the same driver in the same
    // context. It is held by reference, and the device must outlive this object.
    const GLESEntryPoints& raw;
    // Borrowed from the engine's program, variant 0, so both sides run the same linked shader. The
    // destructor leaves it alone.
    GLuint program = 0;
    // Each vertex array remembers the vertex buffer of the same index, so binding one array in
    // Draw selects the whole input.
    GLuint vertexArrays[3] = {0, 0, 0};
    GLuint vertexBuffers[3] = {0, 0, 0};
    GLuint indexBuffer = 0;
    int next = 0;
    std::vector<uint8_t> bytes;

    // The quads are generated here, outside any timing. The raw frame therefore costs upload and
    // draw only, while the engine frame also pays for generating the particles.
    explicit RawFrame(ParticleFrameScene& scene)
        : raw(scene.device->GetApi().gl), program(scene.program->GetVariant(0).program), bytes(kVertexBytes)
    {
        scene.WriteQuads(bytes.data());
        raw.glGenVertexArrays(3, vertexArrays);
        raw.glGenBuffers(3, vertexBuffers);
        raw.glGenBuffers(1, &indexBuffer);
        // A name the program lacks gives -1, which as a GLuint is far out of range; the calls
        // below would then raise a GL error, which Failed reports after the loop.
        const GLint position = raw.glGetAttribLocation(program, "in_POSITION0");
        const GLint color = raw.glGetAttribLocation(program, "in_COLOR0");
        const GLint uv = raw.glGetAttribLocation(program, "in_TEXCOORD0");
        for (int i = 0; i < 3; ++i)
        {
            raw.glBindVertexArray(vertexArrays[i]);
            // glVertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER at the time of the
            // call, so this bind has to come before the pointers.
            raw.glBindBuffer(GL_ARRAY_BUFFER, vertexBuffers[i]);
            raw.glBufferData(GL_ARRAY_BUFFER, kVertexBytes, bytes.data(), GL_DYNAMIC_DRAW);
            // The index buffer binding belongs to the vertex array, so it is repeated for each of
            // the three, while the shared contents are uploaded only on the first pass.
            raw.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
            if (i == 0)
                raw.glBufferData(GL_ELEMENT_ARRAY_BUFFER, kIndexCount * sizeof(uint16_t), scene.quadIndices.data(),
                                 GL_STATIC_DRAW);
            raw.glEnableVertexAttribArray(GLuint(position));
            raw.glVertexAttribPointer(GLuint(position), 3, GL_FLOAT, GL_FALSE, kStride, nullptr);
            raw.glEnableVertexAttribArray(GLuint(color));
            // GL_TRUE scales the colour bytes from 0..255 to 0..1, so 255 reaches the shader as
            // 1.0.
            raw.glVertexAttribPointer(GLuint(color), 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                                      reinterpret_cast<void*>(24));
            raw.glEnableVertexAttribArray(GLuint(uv));
            raw.glVertexAttribPointer(GLuint(uv), 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(28));
        }
        // With no array left bound, a later index buffer bind by the device cannot alter the last
        // of the three.
        raw.glBindVertexArray(0);
    }

    // Needs the GL context to be current. It changes bindings without the device knowing, so the
    // device's cached state does not hold afterwards.
    ~RawFrame()
    {
        raw.glBindVertexArray(0);
        raw.glDeleteBuffers(3, vertexBuffers);
        raw.glDeleteBuffers(1, &indexBuffer);
        raw.glDeleteVertexArrays(3, vertexArrays);
    }

    void Draw()
    {
        // The ring goes 0, 1, 2, 0, so a buffer is rewritten only after the two others have been
        // drawn.
        const int i = next;
        next = (next + 1) % 3;
        // The GL_ARRAY_BUFFER binding is not part of a vertex array, so it must be set here for
        // the upload to reach buffer i.
        raw.glBindBuffer(GL_ARRAY_BUFFER, vertexBuffers[i]);
        raw.glBufferSubData(GL_ARRAY_BUFFER, 0, kVertexBytes, bytes.data());
        raw.glEnable(GL_BLEND);
        // Colour is mixed by source alpha, while alpha is replaced. With a source alpha of 0.25
        // the pixel becomes 0.25 of the source plus 0.75 of what was there, and its alpha becomes
        // 0.25.
        raw.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ZERO);
        raw.glEnable(GL_DEPTH_TEST);
        raw.glDepthFunc(GL_LEQUAL);
        // Particles are tested against depth but leave it unchanged, so overlapping quads do not
        // hide each other.
        raw.glDepthMask(GL_FALSE);
        raw.glDisable(GL_CULL_FACE);
        raw.glDisable(GL_STENCIL_TEST);
        raw.glUseProgram(program);
        raw.glBindVertexArray(vertexArrays[i]);
        raw.glDrawElements(GL_TRIANGLES, kIndexCount, GL_UNSIGNED_SHORT, nullptr);
        raw.glFinish();
    }

    // GL keeps an error flag until it is read, so one query after the loop covers all the frames
    // and stays out of their time. Reading clears the flag.
    bool Failed() const { return raw.glGetError() != GL_NO_ERROR; }
};

// The scene is shared with benchmarks that make raw GL calls, so the device's cached state is
// dropped before the first frame.
void BM_ParticleFrameOnDevice(benchmark::State& state)
{
    ParticleFrameScene& scene = Scene();
    scene.device->InvalidateState();
    EngineFrame frame(scene);
    for (auto _ : state)
        frame.Draw();
}
BENCHMARK(BM_ParticleFrameOnDevice)
    ->Unit(benchmark::kMicrosecond)
    ->MinWarmUpTime(0.5)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_RawQuadFrame(benchmark::State& state)
{
    ParticleFrameScene& scene = Scene();
    // RawFrame binds no framebuffer of its own, so the device's target has to be made current
    // before its draws.
    scene.device->GetFramebuffer().PrepareForDraw(false);
    {
        // The inner scope ends the RawFrame, with its unbinding and deleting, before
        // InvalidateState below, so the device forgets those changes too.
        RawFrame frame(scene);
        for (auto _ : state)
            frame.Draw();
        if (frame.Failed())
            state.SkipWithError("the raw loop raised a GL error");
    }
    scene.device->InvalidateState();
}
BENCHMARK(BM_RawQuadFrame)
    ->Unit(benchmark::kMicrosecond)
    ->MinWarmUpTime(0.5)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Reorders the caller's values, since it only partitions them around the middle. For an even count
// it takes the upper of the two middle values: 4, 1, 3, 2 gives 3. No values give 0.
double Median(std::vector<double>& values)
{
    if (values.empty())
        return 0.0;
    const size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + middle, values.end());
    return values[middle];
}

// The two frames in turn, each timed on its own, so that a change of load on the machine falls on
// both alike: "ratio" is the engine frame's median over the raw frame's median.
void BM_ParticleFrameAgainstRaw(benchmark::State& state)
{
    ParticleFrameScene& scene = Scene();
    // Done before RawFrame exists, for the same reason as in the raw benchmark.
    scene.device->GetFramebuffer().PrepareForDraw(false);
    EngineFrame engine(scene);
    RawFrame raw(scene);
    // Local to the call, so the frames of a warm-up or of another repetition do not enter these
    // medians.
    std::vector<double> engineTimes, rawTimes;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state)
    {
        // The raw calls left the device's state cache behind.
        scene.device->InvalidateState();
        // Read after the invalidation, which is thus not charged to the engine. The reading b
        // closes one interval and opens the other, and the times are stored only after c, so
        // growth of the vectors is not measured.
        const Clock::time_point a = Clock::now();
        engine.Draw();
        const Clock::time_point b = Clock::now();
        raw.Draw();
        const Clock::time_point c = Clock::now();
        engineTimes.push_back(std::chrono::duration<double, std::micro>(b - a).count());
        rawTimes.push_back(std::chrono::duration<double, std::micro>(c - b).count());
    }
    if (raw.Failed())
        state.SkipWithError("the raw loop raised a GL error");
    const double engineMedian = Median(engineTimes), rawMedian = Median(rawTimes);
    state.counters["engine_us"] = engineMedian;
    state.counters["raw_us"] = rawMedian;
    // Engine 600 and raw 400 microseconds would give 1.5. A raw median of 0, as when no frame was
    // timed, gives 0 in place of a division by zero.
    state.counters["ratio"] = rawMedian > 0.0 ? engineMedian / rawMedian : 0.0;
    scene.device->InvalidateState();
}
// Twice the minimum time of the single benchmarks, since each iteration here draws two frames.
BENCHMARK(BM_ParticleFrameAgainstRaw)
    ->Unit(benchmark::kMicrosecond)
    ->MinWarmUpTime(0.5)
    ->MinTime(2.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
} // namespace
