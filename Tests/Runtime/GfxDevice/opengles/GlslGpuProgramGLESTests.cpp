/*
 * Tests that build GLSL fixtures into GL programs and check both what is reflected from them and
 * which GL calls later parameter changes cause. Most tests build a program through the fixture
 * class, write a parameter block from a property sheet, then call ApplyParameters followed by
 * ApplyForDraw with rising stamps. Results are read back from GL itself or counted through
 * GLCallCounter, so a test can tell a wrong value from a redundant upload. The program, its
 * reflected parameters and the device are shared through the fixture, and the device is also
 * installed as a global that must be valid while programs are used.
 */
#include <memory>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/ShaderParamsBlock.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/VertexAttributesGLES.h"
#include "Tests/Fixtures/GfxDevice/FakeShaderPropertyLookup.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestSupport.h"
#include "Tests/Runtime/GfxDevice/opengles/GLSLProgramTestSupport.h"

namespace
{
typedef GpuProgramParameters::ValueParam ValueParam;

// Sums the counts over the listed uniform entry points, so that an expected total of zero or one
// covers uploads of every listed type. An upload through an entry point that is not in the list
// goes unnoticed, so a newly used one has to be added here.
int UniformCalls(const GLCallCounter& counter)
{
    using namespace glcount;
    int total = 0;
    for (Slot slot : {k_glUniform1fv, k_glUniform1i, k_glUniform1iv, k_glUniform1uiv, k_glUniform2fv, k_glUniform2iv,
                      k_glUniform2uiv, k_glUniform3fv, k_glUniform3iv, k_glUniform3uiv, k_glUniform4fv, k_glUniform4iv,
                      k_glUniform4uiv, k_glUniformMatrix2fv, k_glUniformMatrix3fv, k_glUniformMatrix4fv,
                      k_glUniformMatrix2x3fv, k_glUniformMatrix3x2fv, k_glUniformMatrix2x4fv, k_glUniformMatrix4x2fv,
                      k_glUniformMatrix3x4fv, k_glUniformMatrix4x3fv})
        total += counter.Count(slot);
    return total;
}

class GlslGpuProgramGLESTest : public GLESTestBase
{
protected:
    void SetUp() override
    {
        InitApi(3);
        // Installed before any program is made, because the tests compare reflected names with ids
        // that this same lookup resolves.
        SetShaderPropertyLookup(&lookup);
        device.reset(new TestProgramDevice(api));
        SetGpuProgramDeviceGLES(device.get());
    }
    void TearDown() override
    {
        // The program goes first, while its device is still installed. The device object itself
        // lives until the fixture is destroyed, which is after the base class TearDown, so its
        // uniform buffers are cleared by hand here.
        program.reset();
        device->uniformBuffers.Clear();
        SetGpuProgramDeviceGLES(nullptr);
        SetShaderPropertyLookup(nullptr);
        GLESTestBase::TearDown();
    }

    // Leaves its results in `program` and `output`. The gtest ASSERT macros return from the
    // enclosing function, so this helper has to stay void.
    void Make(const char* fixture, const char* shaderName)
    {
        name = shaderName;
        // `output` keeps a pointer to the name, which is why the string is a fixture member and
        // not a local.
        output.shaderName = &name;
        const std::string text = LoadShaderFixture(fixture);
        ASSERT_FALSE(text.empty()) << fixture;
        program.reset(CreateGpuProgramGLES(*device, core::string_ref(text.data(), text.size()), output));
    }
    // Valid only once a creation call has filled output.newParams; it is dereferenced without a
    // check.
    const GpuProgramParameters& Params() const { return *output.newParams; }
    int32_t Id(const char* propertyName) { return lookup.ResolveName(propertyName); }
    // Linear search by property id; gives nullptr when the program has no such loose value. The
    // pointer refers into the reflected parameters and lasts no longer than they do.
    const ValueParam* Value(const char* propertyName)
    {
        for (const ValueParam& value : Params().GetValueParams())
            if (value.name == Id(propertyName))
                return &value;
        return nullptr;
    }
    // Builds a complete block from the sheet in a fresh array, then copies it out, so each call
    // gives bytes independent of earlier blocks.
    std::vector<uint8_t> FullBlock(const FakePropertySheet& sheet)
    {
        dynamic_array<uint8_t> block;
        WriteFullShaderParamsBlock(Params(), sheet.Get(), nullptr, block, 0, nullptr, nullptr);
        return std::vector<uint8_t>(block.begin(), block.end());
    }
    GLuint ProgramName() const { return program->GetVariant(0).program; }
    std::vector<float> ReadUniform(const char* uniform, size_t count)
    {
        const auto getUniform = reinterpret_cast<PFNGLGETUNIFORMFVPROC>(LookUpGLFunction("glGetUniformfv"));
        // GL writes as many floats as the uniform has and knows nothing of the vector's size, so
        // `count` must cover them: 4 for a vec4, 6 for a mat2x3, 9 for a mat3. The -1 fill makes
        // elements that GL did not write stand out.
        std::vector<float> values(count, -1.0f);
        getUniform(ProgramName(), api.gl.glGetUniformLocation(ProgramName(), uniform), values.data());
        return values;
    }

    // Members are destroyed in reverse order, so the program goes before the output and device,
    // and the lookup goes last.
    FakeShaderPropertyLookup lookup;
    std::unique_ptr<TestProgramDevice> device;
    CreateGpuProgramOutput output;
    core::string name;
    std::unique_ptr<GlslGpuProgramGLES> program;
};

// Takes the route through the registered factory and CreateGpuProgram, where the other tests call
// CreateGpuProgramGLES directly.
TEST_F(GlslGpuProgramGLESTest, FactoryReflectsVectorisedMatricesShadowSamplersUnitsAndBlocks)
{
    RecordingGfxDevice gfx(kGfxRendererOpenGLES3x);
    SetGfxDevice(&gfx);
    SetRealGfxDevice(&gfx);
    RegisterGpuProgramFactoryGLES();
    const std::string text = LoadShaderFixture("Uniforms.glsl");
    // The blob holds exactly the text's bytes, with no terminating zero, so creation has to go by
    // the size.
    dynamic_array<uint8_t> blob(text.size(), kMemTempAlloc);
    std::memcpy(blob.data(), text.data(), text.size());
    ASSERT_GT(GetGraphicsCaps().supportedProgramTypeCount, 0);
    GpuProgram* made = CreateGpuProgram(GetGraphicsCaps().supportedProgramTypes[0], blob, output);
    // Undone before the assertions on the result, since a failing ASSERT returns at once and `gfx`
    // is a local that the globals would still point to.
    SetGLSLGpuProgramFactory(nullptr);
    SetGfxDevice(nullptr);
    SetRealGfxDevice(nullptr);
    ASSERT_NE(nullptr, made);
    // Checked before the static_cast below, which does not verify the type itself.
    ASSERT_EQ(int(GlslGpuProgramGLES::kImplementationKind), made->m_BackendValue);
    program.reset(static_cast<GlslGpuProgramGLES*>(made));
    ASSERT_TRUE(program->IsSupported());
    EXPECT_EQ((1 << 0) | (1 << 3), program->GetVertexChannelMask()); // position and colour

    const ValueParam* transform = Value("_Transform");
    ASSERT_NE(nullptr, transform);
    EXPECT_EQ(1, transform->isMatrix);
    EXPECT_EQ(4, transform->rows);
    EXPECT_EQ(4, transform->columns);
    EXPECT_EQ(1, transform->arraySize);
    EXPECT_EQ(3, transform->flags);

    const std::vector<GpuProgramParameters::TextureParam>& textures = Params().GetTextureParams();
    ASSERT_EQ(2u, textures.size());
    std::vector<int32_t> units;
    for (const GpuProgramParameters::TextureParam& texture : textures)
    {
        // The shadow sampler is reflected as _ShadowTex although its GL uniform carries the
        // hlslcc_zcmp prefix. Any third name would also land on the second choice here, and the
        // next line rejects it.
        const char* uniform = texture.name == Id("_MainTex") ? "_MainTex" : "hlslcc_zcmp_ShadowTex";
        ASSERT_TRUE(texture.name == Id("_MainTex") || texture.name == Id("_ShadowTex"));
        GLint unit = -1;
        api.gl.glGetUniformiv(ProgramName(), api.gl.glGetUniformLocation(ProgramName(), uniform), &unit);
        EXPECT_EQ(texture.index, unit) << uniform;
        units.push_back(texture.index);
    }
    // GL does not fix the order in which active uniforms are listed, so either assignment passes,
    // but the two samplers must have different units: {0, 0} fails.
    EXPECT_TRUE((units == std::vector<int32_t>{0, 1}) || (units == std::vector<int32_t>{1, 0}));

    ASSERT_EQ(1u, Params().GetConstantBuffers().size());
    const GpuProgramParameters::ConstantBufferParam& block = Params().GetConstantBuffers()[0];
    EXPECT_EQ(Id("PerMaterial"), block.name);
    ASSERT_EQ(1u, block.values.size());
    EXPECT_EQ(Id("_Tint"), block.values[0].name);
    // The key joins the block's name id with its size, here 16 bytes for the single four-float
    // _Tint. The test takes 0xFFFFFFFF from Find to mean no entry.
    EXPECT_NE(0xFFFFFFFFu, device->uniformBuffers.Find(UniformBufferCacheGLES::MakeKey(uint32_t(block.name), 16)));
}

TEST_F(GlslGpuProgramGLESTest, ChangedColourUploadsOnceAndAnUnchangedBlockUploadsNothing)
{
    Make("Uniforms.glsl", "Uniforms");
    ASSERT_TRUE(program->IsSupported());
    FakePropertySheet sheet;
    sheet.values[{Id("_Color"), kShaderPropertyVector}] = {{0.25f, 0.5f, 0.75f, 1.0f}, 1};
    sheet.values[{Id("_Tint"), kShaderPropertyVector}] = {{0.0f, 0.125f, 0.0f, 0.0f}, 1};
    std::vector<uint8_t> block = FullBlock(sheet);
    program->ApplyParameters(1, Params(), block.data(), true);
    program->ApplyForDraw(2, Params(), 0);
    EXPECT_EQ((std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}), ReadUniform("_Color", 4));
    const uint32_t tint = device->uniformBuffers.Find(
        UniformBufferCacheGLES::MakeKey(uint32_t(Id("PerMaterial")), 16));
    ASSERT_NE(0xFFFFFFFFu, tint);
    float stored[4];
    std::memcpy(stored, device->uniformBuffers.GetShadow(tint), sizeof(stored));
    // The y component of _Tint is the second float, bytes 4 to 7 of the shadow copy.
    EXPECT_EQ(0.125f, stored[1]);
    EXPECT_EQ(2u, device->textures.size());

    GLCallCounter counter(api);
    // The same bytes under newer stamps: a higher stamp alone must not cause an upload.
    program->ApplyParameters(2, Params(), block.data(), true);
    program->ApplyForDraw(3, Params(), 0);
    EXPECT_EQ(0, UniformCalls(counter));

    sheet.values[{Id("_Color"), kShaderPropertyVector}] = {{1.0f, 0.0f, 0.0f, 1.0f}, 1};
    block = FullBlock(sheet);
    counter.Reset();
    program->ApplyParameters(3, Params(), block.data(), true);
    program->ApplyForDraw(4, Params(), 0);
    // Only _Color differs between the blocks, so one glUniform4fv is expected; the total of one on
    // the next line rules out uploads of other types.
    EXPECT_EQ(1, counter.Count(glcount::k_glUniform4fv));
    EXPECT_EQ(1, UniformCalls(counter));
    EXPECT_EQ((std::vector<float>{1.0f, 0.0f, 0.0f, 1.0f}), ReadUniform("_Color", 4));
}

// Shaders outlive devices; the context, and with it the GL program, stays.
TEST_F(GlslGpuProgramGLESTest, AProgramWhoseDeviceWentWorksThroughTheNextOneFromItsFirstStamp)
{
    Make("Uniforms.glsl", "Uniforms");
    ASSERT_TRUE(program->IsSupported());
    FakePropertySheet sheet;
    sheet.values[{Id("_Color"), kShaderPropertyVector}] = {{0.25f, 0.5f, 0.75f, 1.0f}, 1};
    std::vector<uint8_t> block = FullBlock(sheet);
    program->ApplyParameters(40, Params(), block.data(), true);
    program->ApplyForDraw(41, Params(), 0);

    std::unique_ptr<TestProgramDevice> next(new TestProgramDevice(api));
    // The new device is installed before the old one is destroyed, so the global never points at a
    // dead device. After the swap `next` holds the old device, and resetting it ends that device
    // while the program lives on. TearDown then works on the new one.
    SetGpuProgramDeviceGLES(next.get());
    device.swap(next);
    next.reset();
    // The next device counts its stamps from the start.
    sheet.values[{Id("_Color"), kShaderPropertyVector}] = {{1.0f, 0.0f, 0.0f, 1.0f}, 1};
    block = FullBlock(sheet);
    // Stamp 1 is lower than the 40 and 41 used with the first device. The new colour must still
    // get through, so nothing remembered from the old stamps may hold it back.
    program->ApplyParameters(1, Params(), block.data(), true);
    program->ApplyForDraw(2, Params(), 0);
    EXPECT_EQ((std::vector<float>{1.0f, 0.0f, 0.0f, 1.0f}), ReadUniform("_Color", 4));
    EXPECT_EQ(2u, device->textures.size());
    const uint64_t perMaterial = UniformBufferCacheGLES::MakeKey(uint32_t(Id("PerMaterial")), 16);
    EXPECT_NE(0xFFFFFFFFu, device->uniformBuffers.Find(perMaterial)) << "the next device holds the program's buffer";
}

TEST_F(GlslGpuProgramGLESTest, ThreeByThreeAndTwoByThreeMatricesReachGL)
{
    Make("Uniforms.glsl", "Uniforms");
    ASSERT_TRUE(program->IsSupported());
    // The block carries full 4x4 matrices, column by column; element (row r, column c) is 10c + r + base.
    auto matrix = [](float base) {
        std::vector<float> values(16);
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                values[c * 4 + r] = base + 10.0f * c + r;
        return values;
    };
    FakePropertySheet sheet;
    sheet.values[{Id("_Basis"), kShaderPropertyMatrix}] = {matrix(1.0f), 1};
    sheet.values[{Id("_Skew"), kShaderPropertyMatrix}] = {matrix(100.0f), 1};
    const std::vector<uint8_t> block = FullBlock(sheet);
    program->ApplyParameters(1, Params(), block.data(), true);
    // Counting starts after ApplyParameters, so the matrix uploads counted here are those made by
    // ApplyForDraw.
    GLCallCounter counter(api);
    program->ApplyForDraw(2, Params(), 0);
    EXPECT_EQ(1, counter.Count(glcount::k_glUniformMatrix3fv));
    EXPECT_EQ(1, counter.Count(glcount::k_glUniformMatrix2x3fv));
    // A mat3 takes the first three rows of the first three columns. With base 1 the first column
    // is 1, 2, 3, 4 and the 4 is dropped; the second gives 11, 12, 13.
    EXPECT_EQ((std::vector<float>{1, 2, 3, 11, 12, 13, 21, 22, 23}), ReadUniform("_Basis", 9));
    // GL names matrices by columns and then rows, so a 2x3 matrix is two columns of three: 100 to
    // 102, then 110 to 112.
    EXPECT_EQ((std::vector<float>{100, 101, 102, 110, 111, 112}), ReadUniform("_Skew", 6));
}

TEST_F(GlslGpuProgramGLESTest, BrokenFragmentStagePrintsItsLogAndStaysUnsupported)
{
    // Capturing has to begin before Make, as the messages are printed during creation.
    CapturedOutput captured;
    Make("BrokenFragment.glsl", "Broken");
    EXPECT_FALSE(program->IsSupported());
    EXPECT_EQ(0u, program->GetVariantCount());
    EXPECT_TRUE(captured.HasConsoleLineStartingWith("Note: Creation of internal variant of shader 'Broken' failed."));
    bool logged = false;
    for (const std::string& line : captured.console)
        logged = logged || line.find("undeclaredColor") != std::string::npos;
    EXPECT_TRUE(logged) << "the compiler's info log names the undeclared variable";

    GLCallCounter counter(api);
    // With no variant to use, a draw must issue no GL call at all, even with empty parameters.
    program->ApplyForDraw(1, GpuProgramParameters(), 0);
    EXPECT_EQ(0, counter.Total());
}

TEST_F(GlslGpuProgramGLESTest, SixteenAttributeNamesOnADeviceOfFifteenAreRefused)
{
    // Lowered before Make because the limit is applied while the program is created. Going over it
    // shows in the message and in a channel mask of -1, while the program still counts as
    // supported.
    Caps().maxVertexAttributes = 15;
    CapturedOutput captured;
    Make("SixteenAttributes.glsl", "Attributes");
    EXPECT_EQ(1, captured.CountMessages("Shader uses too many vertex attributes for this platform (max is 15)"));
    EXPECT_TRUE(program->IsSupported());
    EXPECT_EQ(-1, program->GetVertexChannelMask());
}

TEST_F(GlslGpuProgramGLESTest, EachInstancingArraySizeLinksOneVariant)
{
    Make("Instanced.glsl", "Instanced");
    ASSERT_TRUE(program->IsSupported());
    // Asks GL for the array size of active uniform 0, so it relies on the instanced array being at
    // that index in the linked program.
    auto offsetsSize = [this](GLuint name) {
        GLint size = 0;
        GLenum type = 0;
        char text[64] = {0};
        GLsizei length = 0;
        const GLuint index = 0;
        api.gl.glGetActiveUniform(name, index, sizeof(text), &length, &size, &type, text);
        return size;
    };
    EXPECT_EQ(Caps().runtimeInstancingArraySize, offsetsSize(program->GetVariant(0).program));

    GLCallCounter counter(api);
    EXPECT_TRUE(program->SelectInstancingVariant(8));
    EXPECT_EQ(1, counter.Count(glcount::k_glLinkProgram));
    ASSERT_EQ(2u, program->GetVariantCount());
    ASSERT_EQ(8, program->GetCurrentVariant()->instancingArraySize);
    EXPECT_EQ(8, offsetsSize(program->GetCurrentVariant()->program));
    // Uniform locations belong to one GL program, so the new variant needs its own lookup and
    // cannot borrow those of variant 0.
    EXPECT_NE(-1, program->GetCurrentVariant()->uniformLocations[0]);

    counter.Reset();
    // The result tells whether the current variant changed: from 8 to 0 is true, 0 again is false,
    // back to 8 is true. Both variants already exist, so none of these calls links.
    EXPECT_TRUE(program->SelectInstancingVariant(0));
    EXPECT_FALSE(program->SelectInstancingVariant(0));
    EXPECT_TRUE(program->SelectInstancingVariant(8));
    EXPECT_EQ(0, counter.Count(glcount::k_glLinkProgram));
}

TEST_F(GlslGpuProgramGLESTest, ProgramWithoutTheInstancingTokenStaysOnItsOnlyVariant)
{
    Make("Uniforms.glsl", "Uniforms");
    GLCallCounter counter(api);
    // The request for 8 changes nothing here: the call returns false, nothing is linked and the
    // variant count stays at one.
    EXPECT_FALSE(program->SelectInstancingVariant(8));
    EXPECT_EQ(0, counter.Count(glcount::k_glLinkProgram));
    EXPECT_EQ(1u, program->GetVariantCount());
}

TEST_F(GlslGpuProgramGLESTest, DrawTimeLocationsFollowTheSetChannelBits)
{
    GLuint buffer = api.CreateGLBuffer(1, 256, nullptr, GL_STATIC_DRAW);
    VertexChannelsInfo layout = {};
    layout.channels[0] = {0, 0, 0, 3};
    // Channel 3 starts 12 bytes into the vertex and has 4 components; channels 1 and 2 are left
    // empty, so channel numbers and locations differ.
    layout.channels[3] = {0, 12, 0, 4};
    const VertexStreamGLES streams[1] = {{buffer, 28}};
    BindVertexAttributes(*device, (1u << 0) | (1u << 3), layout, streams, 1, 2, 0);

    const auto getPointer =
        reinterpret_cast<PFNGLGETVERTEXATTRIBPOINTERVPROC>(LookUpGLFunction("glGetVertexAttribPointerv"));
    auto attribute = [this](GLuint index, GLenum property) {
        // Starts at a value that is neither GL_TRUE nor GL_FALSE, so a query that writes nothing
        // fails either check.
        GLint value = -1;
        api.gl.glGetVertexAttribiv(index, property, &value);
        return value;
    };
    auto offset = [&](GLuint index) {
        void* pointer = nullptr;
        getPointer(index, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
        return reinterpret_cast<uintptr_t>(pointer);
    };
    // The colour channel takes location 1 because it is the second set bit; offsets include the first vertex.
    EXPECT_EQ(GL_TRUE, attribute(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED));
    // Drawing starts at vertex 2 with a stride of 28, so channel 0 begins at 2 * 28 + 0 = 56 and
    // channel 3 at 2 * 28 + 12 = 68.
    EXPECT_EQ(56u, offset(0));
    EXPECT_EQ(GL_TRUE, attribute(1, GL_VERTEX_ATTRIB_ARRAY_ENABLED));
    EXPECT_EQ(4, attribute(1, GL_VERTEX_ATTRIB_ARRAY_SIZE));
    EXPECT_EQ(68u, offset(1));
    // Two set bits use locations 0 and 1 only, so the next location must be off.
    EXPECT_EQ(GL_FALSE, attribute(2, GL_VERTEX_ATTRIB_ARRAY_ENABLED));
    api.DeleteGLBuffer(buffer);
}
} // namespace
