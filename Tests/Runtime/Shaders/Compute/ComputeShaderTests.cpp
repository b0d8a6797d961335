/*
 * Checks a compute shader's life on the recording device. A variant is chosen for the renderer,
 * AwakeFromLoad builds a program for each kernel and a joined copy of the constant buffers,
 * setters change that copy and the kernels' tables, and Dispatch uploads what changed and runs a
 * kernel, or refuses with a log message. A bit mask tells which constant buffers still have to
 * reach the device; setters raise its bits and dispatches clear them. Property sheets fill in what
 * no caller has set. Many tests start from the two-kernel shader made by BlurVariant.
 */
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/Shaders/Compute/ComputeTestSupport.h"

namespace
{
// Two kernels over two constant buffers. "Main" reads a texture and a buffer and writes a target;
// "Second" uses both constant buffers.
ComputeShaderVariant BlurVariant(int32_t renderer = kGfxRendererMetal, int32_t level = 0)
{
    ComputeShaderVariant variant;
    variant.targetRenderer = renderer;
    variant.targetLevel = level;
    // The numbers of a parameter are type, byte offset, array size, rows and columns. "Globals" is
    // filled up to its 160 bytes: _Weights has three elements 16 bytes apart at 48, 64 and 80, and
    // the matrix takes 64 bytes from 96 on.
    variant.constantBuffers.push_back(MakeConstantBuffer(
        "Globals", 160,
        {MakeParam("_Scale", 0, 0, 0, 1, 1), MakeParam("_Offset", 0, 16, 0, 1, 4), MakeParam("_Count", 1, 32, 0, 1, 1),
         MakeParam("_Weights", 0, 48, 3, 1, 1), MakeParam("_Mat", 0, 96, 0, 4, 4)}));
    // In the shader's joined copy this buffer follows the first, so _Other is at 160 and the copy
    // ends at 176.
    variant.constantBuffers.push_back(MakeConstantBuffer("Other", 16, {MakeParam("_Other", 0, 0, 0, 1, 4)}));
    ComputeShaderKernel main = MakeKernel("Main", {"Globals"});
    main.textures.push_back(MakeResource("_Input", 3, 2));
    main.inBuffers.push_back(MakeResource("_Data", 1));
    main.outBuffers.push_back(MakeResource("_Result", 0));
    variant.kernels.push_back(main);
    // The buffers are listed in the opposite order to the variant's, so a mix-up of list position
    // and buffer index shows.
    variant.kernels.push_back(MakeKernel("Second", {"Other", "Globals"}));
    variant.resourcesResolved = true;
    return variant;
}

class ComputeShaderTest : public ComputeTest
{
protected:
    ComputeShader& Blur()
    {
        ComputeShader& shader = NewComputeShader("Blur");
        shader.GetVariants().push_back(BlurVariant());
        shader.AwakeFromLoad(kAwakeFromLoadDidLoad);
        return shader;
    }
    // Binds everything "Main" needs, so that a dispatch of it validates.
    static void BindMain(ComputeShader& shader)
    {
        // The three handles differ, so a test can tell from the recorded bindings which one
        // reached which table.
        shader.SetTextureParam(0, FastPropertyName("_Input"), TextureID(7), 2, 0, false, false);
        shader.SetBufferParam(0, FastPropertyName("_Data"), 11, false);
        shader.SetBufferParam(0, FastPropertyName("_Result"), 12, false);
    }
    // The offset counts from the start of the joined copy, across buffers: 160 is the first float
    // of "Other". Copying the bytes makes no demand on their alignment.
    float FloatAt(const ComputeShader& shader, int32_t offset) const
    {
        float value;
        std::memcpy(&value, shader.GetConstantBufferData() + offset, 4);
        return value;
    }
    int32_t IntAt(const ComputeShader& shader, int32_t offset) const
    {
        int32_t value;
        std::memcpy(&value, shader.GetConstantBufferData() + offset, 4);
        return value;
    }
    std::vector<std::string> CallsFrom(size_t first) const
    {
        std::vector<std::string> names = m_Device.GetCallNames();
        return std::vector<std::string>(names.begin() + static_cast<long>(first), names.end());
    }
};

// Holds one reference to a new sheet and gives it back at the end of the scope, also when an
// ASSERT leaves the test early.
class SheetHolder
{
public:
    SheetHolder() : sheet(CreatePropertySheet(kMemShader)) {}
    ~SheetHolder() { sheet->Release(); }
    ShaderPropertySheet* sheet;
};
} // namespace

TEST_F(ComputeShaderTest, ActiveVariantFollowsTheRendererAndTheLevelBand)
{
    struct Case
    {
        const char* what;
        GfxDeviceRenderer renderer;
        int32_t glesLevel;
        std::vector<std::pair<int32_t, int32_t>> stored; // renderer, level
        int32_t expected;                                // index, or -1: an empty variant is appended
    };
    // Renderer 11 is OpenGL ES 3.x and 16 is Metal. On ES the best level not above the device's
    // wins: at device level 3, the stored levels 1, 2, 2 and 4 give index 1, the first of the two
    // at level 2, because 4 is too high.
    const Case cases[] = {
        {"Metal takes the first Metal variant", kGfxRendererMetal, 0, {{11, 2}, {16, 0}, {16, 1}}, 1},
        {"exact level", kGfxRendererOpenGLES3x, 3, {{11, 1}, {11, 3}}, 1},
        {"highest lower level of the band", kGfxRendererOpenGLES3x, 3, {{11, 1}, {11, 2}, {11, 2}, {11, 4}}, 1},
        {"ES 3.0 with levels 1 and 3", kGfxRendererOpenGLES3x, 2, {{11, 1}, {11, 3}}, 0},
        {"a desktop level is another band", kGfxRendererOpenGLES3x, 2, {{11, 5}}, -1},
        {"no variant for the renderer", kGfxRendererMetal, 0, {{11, 2}}, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_Device.UseRenderer(c.renderer);
        GetGraphicsCapsForUpdate().gles.level = c.glesLevel;
        ComputeShader& shader = NewComputeShader("Choice");
        for (const auto& stored : c.stored)
        {
            ComputeShaderVariant variant;
            variant.targetRenderer = stored.first;
            variant.targetLevel = stored.second;
            variant.kernels.push_back(MakeKernel("Main"));
            shader.GetVariants().push_back(variant);
        }
        ComputeShaderVariant* chosen = &shader.GetActiveVariant();
        if (c.expected >= 0)
        {
            // Compares addresses: the caller gets the stored variant itself, not a copy.
            EXPECT_EQ(&shader.GetVariants()[c.expected], chosen);
            continue;
        }
        ASSERT_EQ(c.stored.size() + 1, shader.GetVariants().size());
        EXPECT_EQ(&shader.GetVariants().back(), chosen);
        EXPECT_EQ(c.renderer, chosen->targetRenderer);
        EXPECT_TRUE(chosen->kernels.empty());
        // Later look-ups find the appended one instead of adding more.
        ComputeLog log;
        EXPECT_EQ(-1, shader.FindKernel(FastPropertyName("Main")));
        EXPECT_EQ(std::vector<std::string>{"Kernel 'Main' not found"}, log.Messages());
        EXPECT_EQ(c.stored.size() + 1, shader.GetVariants().size());
    }
}

TEST_F(ComputeShaderTest, LoadBuildsProgramsTablesAndConstantBufferCopies)
{
    ComputeShader& shader = Blur();
    EXPECT_EQ((std::vector<std::string>{"Blur.Main", "Blur.Second"}), m_Device.programNames);
    ASSERT_EQ(2, shader.GetKernelCount());
    // Bind points are indexed by the variant's constant buffer, whatever order the kernel lists them in.
    const ComputeShaderKernelState& second = shader.GetKernelState(1);
    EXPECT_EQ(1, second.cbBindPoints[0]);
    EXPECT_EQ(0, second.cbBindPoints[1]);
    // -1 marks a buffer the kernel does not use; "Main" lists "Globals" alone.
    EXPECT_EQ(-1, shader.GetKernelState(0).cbBindPoints[1]);

    EXPECT_EQ(176, shader.GetConstantBufferTotalSize());
    EXPECT_EQ(160, shader.GetConstantBufferOffset(1));
    // One bit per buffer, 1 | 2 = 3: after a load both are still to be uploaded.
    EXPECT_EQ(3u, shader.GetDirtyConstantBuffers());
    const RecordedGfxCall* created = m_Device.FindCall("CreateComputeConstantBuffers");
    ASSERT_NE(nullptr, created);
    EXPECT_EQ("2,ptr,ptr", created->arguments);

    struct Expected
    {
        const char* name;
        int32_t kind;
        int32_t count;
    };
    // The kind follows the shape, not the type: 0 for a single number, float or integer, 1 for a
    // row of four and 2 for a 4x4 matrix. An array size of 0 counts as one element, and _Weights
    // keeps its 3.
    const Expected values[] = {{"_Scale", 0, 1},   {"_Offset", 1, 1}, {"_Count", 0, 1},
                               {"_Weights", 0, 3}, {"_Mat", 2, 1},    {"_Other", 1, 1}};
    EXPECT_EQ(6u, shader.GetGlobalValueParams().size());
    for (const Expected& value : values)
    {
        SCOPED_TRACE(value.name);
        auto it = shader.GetGlobalValueParams().find(FastPropertyName(value.name));
        ASSERT_NE(shader.GetGlobalValueParams().end(), it);
        EXPECT_EQ(value.kind, it->second.kind);
        EXPECT_EQ(value.count, it->second.count);
    }
    // Resources are kept per kernel, while the values above are in one map for the shader. Kind 3
    // is the texture and kind 4 the target; "Second" uses constant buffers alone, so its map is
    // empty.
    const ComputeShaderParamMap& mainResources = shader.GetGlobalResourceParams(0);
    ASSERT_EQ(3u, mainResources.size());
    EXPECT_EQ(3, mainResources.at(FastPropertyName("_Input")).kind);
    EXPECT_EQ(4, mainResources.at(FastPropertyName("_Result")).kind);
    EXPECT_TRUE(shader.GetGlobalResourceParams(1).empty());
}

TEST_F(ComputeShaderTest, CleanupReleasesTheDeviceObjects)
{
    ComputeShader& shader = Blur();
    m_Device.ClearCalls();
    shader.MainThreadCleanup();
    EXPECT_EQ(
        (std::vector<std::string>{"DestroyComputeProgram", "DestroyComputeProgram", "DestroyComputeConstantBuffers"}),
        m_Device.GetCallNames());
    EXPECT_EQ("2,ptr", m_Device.FindCall("DestroyComputeConstantBuffers")->arguments);
    // A second clean-up has nothing left to release.
    m_Device.ClearCalls();
    shader.MainThreadCleanup();
    EXPECT_TRUE(m_Device.GetCalls().empty());
}

TEST_F(ComputeShaderTest, DispatchWithAZeroGroupCountUploadsThenRefuses)
{
    ComputeShader& shader = Blur();
    BindMain(shader);
    m_Device.ClearCalls();
    ComputeLog log;
    // The group count is checked late: the resources are complete and the constant buffers already
    // sent when the 0 in z is found.
    EXPECT_FALSE(shader.Dispatch(0, 4, 4, 0, nullptr));
    EXPECT_EQ(
        (std::vector<std::string>{"PrepareComputeDispatch", "UpdateComputeConstantBuffers", "UpdateComputeResources"}),
        m_Device.GetCallNames());
    EXPECT_EQ(2, m_Device.uploadCount);
    ASSERT_EQ(1u, log.entries.size());
    EXPECT_EQ("Thread group size must be above zero", log.entries[0].message);
    EXPECT_EQ(kLogModeError, log.entries[0].mode);
    EXPECT_EQ(shader.GetInstanceID(), log.entries[0].instanceID);
    // Nothing was dispatched, so the buffers stay dirty.
    EXPECT_EQ(3u, shader.GetDirtyConstantBuffers());

    EXPECT_TRUE(shader.Dispatch(0, 4, 4, 1, nullptr));
    const RecordedGfxCall* dispatch = m_Device.FindCall("DispatchComputeProgram");
    ASSERT_NE(nullptr, dispatch);
    EXPECT_EQ("{},4,4,1", dispatch->arguments);
    // Only the buffer "Main" uses is clean; "Other" waits for a kernel that uses it.
    EXPECT_EQ(2u, shader.GetDirtyConstantBuffers());
    // Table slots follow the order of the kernel's lists, not the bind points: _Input has bind
    // point 3 but is entry 0. The handles 7, 11 and 12 are those of BindMain.
    EXPECT_EQ(7u, m_Device.lastBindings.textureIDs[0].m_ID);
    EXPECT_EQ(11u, m_Device.lastBindings.bufferHandles[0]);
    EXPECT_EQ(12u, m_Device.lastBindings.uavBufferHandles[0]);
}

TEST_F(ComputeShaderTest, EqualValuesLeaveTheBufferClean)
{
    ComputeShader& shader = Blur();
    // "Second" needs no texture or buffer, so it dispatches unbound, and it uses both constant
    // buffers, which takes the mask from 3 to 0.
    ASSERT_TRUE(shader.Dispatch(1, 1, 1, 1, nullptr));
    ASSERT_EQ(0u, shader.GetDirtyConstantBuffers());
    const float zero = 0.0f, half = 0.5f;
    // The copy still holds 0.0 from the load, so setting 0.0 changes nothing; 0.5 differs and sets
    // bit 0.
    shader.SetValueParam(FastPropertyName("_Scale"), 4, &zero, false);
    EXPECT_EQ(0u, shader.GetDirtyConstantBuffers());
    shader.SetValueParam(FastPropertyName("_Scale"), 4, &half, false);
    EXPECT_EQ(1u, shader.GetDirtyConstantBuffers());
    EXPECT_EQ(0.5f, FloatAt(shader, 0));
}

TEST_F(ComputeShaderTest, SheetValuesFillWhatCallersLeftUnset)
{
    ComputeShader& shader = Blur();
    BindMain(shader);
    const float own = 9.0f;
    shader.SetValueParam(FastPropertyName("_Scale"), 4, &own, false);
    SheetHolder holder;
    holder.sheet->SetFloat(FastPropertyName("_Scale"), 0, 1.0f);
    // _Count is an integer in the shader: 2.7 is stored as 2, and the later -2.7 as -2, so the
    // fraction is cut towards zero; rounding down would give -3.
    holder.sheet->SetFloat(FastPropertyName("_Count"), 0, 2.7f);
    const float weights[3] = {1.0f, 2.0f, 3.0f};
    holder.sheet->SetArrayProperty(FastPropertyName("_Weights"), kSheetFloat, weights, 3);
    holder.sheet->SetVector(FastPropertyName("_Offset"), Vector4f{1.0f, 2.0f, 3.0f, 4.0f}, 0);
    ASSERT_TRUE(shader.Dispatch(0, 1, 1, 1, holder.sheet));

    // The explicit set is sticky; the rest came from the sheet.
    EXPECT_EQ(9.0f, FloatAt(shader, 0));
    EXPECT_EQ(2, IntAt(shader, 32));
    // _Offset starts at 16, so its third and fourth components are at 24 and 28.
    EXPECT_EQ(3.0f, FloatAt(shader, 24));
    EXPECT_EQ(4.0f, FloatAt(shader, 28));
    for (int i = 0; i < 3; ++i)
    {
        // The three floats come in packed but are stored 16 bytes apart. A plain copy of 12 bytes
        // would put 2.0 at offset 52, where the padding has to stay 0.
        EXPECT_EQ(weights[i], FloatAt(shader, 48 + 16 * i)) << i;
        EXPECT_EQ(0.0f, FloatAt(shader, 52 + 16 * i)) << i;
    }

    // A value taken from a sheet does not become sticky: the next dispatch reads the sheet again
    // and the new number replaces 2.
    holder.sheet->SetFloat(FastPropertyName("_Count"), 0, -2.7f);
    ASSERT_TRUE(shader.Dispatch(0, 1, 1, 1, holder.sheet));
    EXPECT_EQ(-2, IntAt(shader, 32));
}

TEST_F(ComputeShaderTest, GlobalSheetServesDispatchesWithoutOne)
{
    // The hook lambda captures nothing, but it can still reach a variable of static storage, and
    // through it the local holder.
    static SheetHolder* s_Global;
    SheetHolder holder;
    s_Global = &holder;
    SetComputeShaderHooks(ComputeShaderHooks{[]() -> const ShaderPropertySheet* { return s_Global->sheet; }, nullptr});
    holder.sheet->SetBuffer(FastPropertyName("_Data"), 21, 0);
    holder.sheet->SetBuffer(FastPropertyName("_Result"), 22, 0);
    holder.sheet->SetTextureID(FastPropertyName("_Input"), 5, 2, 0);
    holder.sheet->SetFloat(FastPropertyName("_Scale"), 0, 4.0f);
    // No setter is called on this shader. Texture, buffers and value all come from the sheet the
    // hook returns, which a dispatch consults when it gets a null one.
    ComputeShader& shader = Blur();
    ASSERT_TRUE(shader.Dispatch(0, 1, 1, 1, nullptr));
    EXPECT_EQ(4.0f, FloatAt(shader, 0));
    EXPECT_EQ(5u, m_Device.lastBindings.textureIDs[0].m_ID);
    EXPECT_EQ(21u, m_Device.lastBindings.bufferHandles[0]);
    EXPECT_EQ(22u, m_Device.lastBindings.uavBufferHandles[0]);
}

TEST_F(ComputeShaderTest, ValidationStopsTheDispatchWithOneMessage)
{
    struct Case
    {
        const char* what;
        void (*bind)(ComputeShader&);
        const char* message; // null: the dispatch goes through
        // True when the log entry carries the shader's instance ID, false when it carries 0.
        bool shaderContext;
    };
    // The first two cases leave one resource unset each, and the third binds dimension 4 where 2
    // is declared. The last puts a texture of dimension 5 on the target _Result and still
    // dispatches.
    const Case cases[] = {
        {"texture unset",
         [](ComputeShader& s)
         {
             s.SetBufferParam(0, FastPropertyName("_Data"), 1, false);
             s.SetBufferParam(0, FastPropertyName("_Result"), 2, false);
         },
         "Compute shader (Blur): Property (_Input) at kernel index (0) is not set", true},
        {"buffer unset",
         [](ComputeShader& s)
         {
             s.SetTextureParam(0, FastPropertyName("_Input"), TextureID(3), 2, 0, false, false);
             s.SetBufferParam(0, FastPropertyName("_Result"), 2, false);
         },
         "Compute shader (Blur): Property (_Data) at kernel index (0) is not set", true},
        {"texture dimension",
         [](ComputeShader& s)
         {
             s.SetTextureParam(0, FastPropertyName("_Input"), TextureID(3), 4, 0, false, false);
             s.SetBufferParam(0, FastPropertyName("_Data"), 1, false);
             s.SetBufferParam(0, FastPropertyName("_Result"), 2, false);
         },
         "Compute shader (Blur): Property (_Input) at kernel index (0) has mismatching texture dimension (expected 2, "
         "got 4)",
         false},
        {"target texture dimension",
         [](ComputeShader& s)
         {
             s.SetTextureParam(0, FastPropertyName("_Input"), TextureID(3), 2, 0, false, false);
             s.SetBufferParam(0, FastPropertyName("_Data"), 1, false);
             s.SetTextureParam(0, FastPropertyName("_Result"), TextureID(4), 5, 0, false, false);
         },
         nullptr, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A message is posted once and then held back until it is cleared. Clearing here gives
        // each case a fresh start, and its second dispatch must fail without adding a second
        // entry.
        ClearPostedOnceMessages();
        ComputeShader& shader = Blur();
        c.bind(shader);
        ComputeLog log;
        const bool expectDispatch = c.message == nullptr;
        EXPECT_EQ(expectDispatch, shader.Dispatch(0, 1, 1, 1, nullptr));
        EXPECT_EQ(expectDispatch, shader.Dispatch(0, 1, 1, 1, nullptr));
        if (expectDispatch)
        {
            EXPECT_TRUE(log.entries.empty());
            continue;
        }
        ASSERT_EQ(1u, log.entries.size());
        EXPECT_EQ(c.message, log.entries[0].message);
        EXPECT_EQ(c.shaderContext ? shader.GetInstanceID() : 0, log.entries[0].instanceID);
    }
}

TEST_F(ComputeShaderTest, TargetsAndTheirSpecialCases)
{
    ComputeShaderVariant variant = BlurVariant();
    // Slots follow the order of addition: _Result is 0, _counterBuf0 is 1 and _Image is 2, which
    // is also the index used in the checks below.
    variant.kernels[0].outBuffers.push_back(MakeResource("_counterBuf0", 1));
    variant.kernels[0].outBuffers.push_back(MakeResource("_Image", 2, 3));
    variant.kernels[0].textures[0].texDimension = -1;
    ComputeShader& shader = NewComputeShader("Blur");
    shader.GetVariants().push_back(variant);
    shader.AwakeFromLoad(kAwakeFromLoadDidLoad);
    ComputeLog log;
    // A cube texture where any dimension is accepted; the counter target may stay unset.
    shader.SetTextureParam(0, FastPropertyName("_Input"), TextureID(3), 4, 0, false, false);
    shader.SetBufferParam(0, FastPropertyName("_Data"), 1, false);
    shader.SetBufferParam(0, FastPropertyName("_Result"), 2, false);
    shader.SetTextureParam(0, FastPropertyName("_Image"), TextureID(8), 3, 2, false, false);
    ASSERT_TRUE(shader.Dispatch(0, 1, 1, 1, nullptr));
    // The top bit marks a target that holds a texture; the rest is still the bind point, so 2
    // becomes 0x80000002.
    EXPECT_EQ(int32_t(0x80000000u | 2u), m_Device.lastBindings.uavBindPoints[2]);
    EXPECT_EQ(2, m_Device.lastBindings.uavMipLevels[2]);

    // A refused target keeps the texture it had; the name has left the sheet map all the same.
    EXPECT_FALSE(shader.SetTextureParam(0, FastPropertyName("_Image"), TextureID(9), 3, 0, false, true));
    ASSERT_EQ(1u, log.entries.size());
    EXPECT_EQ("Attempting to bind Texture ID 9 as UAV, the texture wasn't created with the UAV usage flag set!",
              log.entries[0].message);
    EXPECT_EQ(8u, shader.GetKernelState(0).uavTextureIDs[2].m_ID);
    // With the name gone from the map, a sheet can no longer fill this slot, even though the new
    // texture was refused.
    EXPECT_EQ(0u, shader.GetGlobalResourceParams(0).count(FastPropertyName("_Image")));

    // Binding a buffer turns the slot back into a buffer target.
    shader.SetBufferParam(0, FastPropertyName("_Image"), 30, false);
    EXPECT_EQ(2, shader.GetKernelState(0).uavBindPoints[2]);
}

TEST_F(ComputeShaderTest, MemorylessTexturesBindNothing)
{
    SetComputeShaderHooks(ComputeShaderHooks{nullptr, [](TextureID texture) { return texture.m_ID == 40; }});
    ComputeShader& shader = Blur();
    // The call still reports success, but the slot holds ID 0. To the dispatch that is the same as
    // a texture that was not set, so it refuses.
    EXPECT_TRUE(shader.SetTextureParam(0, FastPropertyName("_Input"), TextureID(40), 2, 0, false, false));
    EXPECT_EQ(0u, shader.GetKernelState(0).textureIDs[0].m_ID);
    shader.SetBufferParam(0, FastPropertyName("_Data"), 1, false);
    shader.SetBufferParam(0, FastPropertyName("_Result"), 2, false);
    ComputeLog log;
    EXPECT_FALSE(shader.Dispatch(0, 1, 1, 1, nullptr));
    EXPECT_EQ(std::vector<std::string>{"Compute shader (Blur): Property (_Input) at kernel index (0) is not set"},
              log.Messages());
}

TEST_F(ComputeShaderTest, RefusalsAndTheirMessages)
{
    ComputeShader& shader = Blur();
    const int32_t id = shader.GetInstanceID();
    struct Case
    {
        const char* what;
        bool (*call)(ComputeShader&);
        const char* message;
        int32_t instanceID;
    };
    // The shader has kernels 0 and 1, so 2 is the first index out of range. The buffer setter and
    // the dispatch log it against the shader; the texture setter refuses in silence.
    const Case cases[] = {
        {"buffer on a bad kernel",
         [](ComputeShader& s) { return s.SetBufferParam(2, FastPropertyName("_Data"), 1, false); },
         "Kernel index (2) out of range", id},
        {"dispatch of a bad kernel", [](ComputeShader& s) { return s.Dispatch(5, 1, 1, 1, nullptr); },
         "Kernel index (5) out of range", id},
        {"texture on a bad kernel",
         [](ComputeShader& s)
         { return s.SetTextureParam(2, FastPropertyName("_Input"), TextureID(1), 2, 0, false, false); },
         nullptr, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ComputeLog log;
        EXPECT_FALSE(c.call(shader));
        if (c.message == nullptr)
        {
            EXPECT_TRUE(log.entries.empty());
            continue;
        }
        ASSERT_EQ(1u, log.entries.size());
        EXPECT_EQ(c.message, log.entries[0].message);
        EXPECT_EQ(c.instanceID, log.entries[0].instanceID);
    }

    ComputeLog log;
    GetGraphicsCapsForUpdate().shaderCaps &= ~kComputeCap;
    // Nothing is bound to kernel 0, yet the message is about the platform, so that check comes
    // ahead of the resource checks.
    EXPECT_FALSE(shader.Dispatch(0, 1, 1, 1, nullptr));
    // Support has to be back before the next shader loads, or its failure would not be the one
    // asked for through failProgramCreation.
    GetGraphicsCapsForUpdate().shaderCaps |= kComputeCap;
    m_Device.failProgramCreation = true;
    ComputeShader& broken = NewComputeShader("Broken");
    broken.GetVariants().push_back(BlurVariant());
    broken.AwakeFromLoad(kAwakeFromLoadDidLoad);
    // Index 1 counts as in range because the kernel's state exists; what is missing is its
    // program.
    EXPECT_FALSE(broken.Dispatch(1, 1, 1, 1, nullptr));
    EXPECT_EQ((std::vector<std::string>{"Platform does not support compute shaders", "Kernel at index (1) is invalid"}),
              log.Messages());
}

TEST_F(ComputeShaderTest, TablesKeepTheirLimits)
{
    struct Case
    {
        const char* what;
        size_t count;
        void (*fill)(ComputeShaderKernel&, size_t);
        int32_t (*used)(const ComputeShaderKernelState&);
        int32_t limit;
    };
    // Each count is one above its limit, so exactly one entry has to be left out. Equal names such
    // as _T are not merged: the table still fills up to the limit.
    const Case cases[] = {
        {"textures", 65,
         [](ComputeShaderKernel& k, size_t n)
         {
             for (size_t i = 0; i < n; ++i)
                 k.textures.push_back(MakeResource("_T", int32_t(i)));
         },
         [](const ComputeShaderKernelState& s) { return s.textureCount; }, 64},
        {"texture samplers", 33,
         [](ComputeShaderKernel& k, size_t n)
         {
             for (size_t i = 0; i < n; ++i)
                 k.builtinSamplers.push_back(ComputeShaderBuiltinSampler{uint32_t(i), int32_t(i)});
         },
         [](const ComputeShaderKernelState& s) { return s.builtinSamplerCount; }, 32},
        {"buffers", 33,
         [](ComputeShaderKernel& k, size_t n)
         {
             for (size_t i = 0; i < n; ++i)
                 k.inBuffers.push_back(MakeResource("_B", int32_t(i)));
         },
         [](const ComputeShaderKernelState& s) { return s.bufferCount; }, 32},
        {"uavs", 9,
         [](ComputeShaderKernel& k, size_t n)
         {
             for (size_t i = 0; i < n; ++i)
                 k.outBuffers.push_back(MakeResource("_U", int32_t(i)));
         },
         [](const ComputeShaderKernelState& s) { return s.uavCount; }, 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ComputeShaderVariant variant;
        variant.targetRenderer = kGfxRendererMetal;
        ComputeShaderKernel kernel = MakeKernel("Wide");
        c.fill(kernel, c.count);
        variant.kernels.push_back(kernel);
        ComputeShader& shader = NewComputeShader("Many");
        shader.GetVariants().push_back(variant);
        ComputeLog log;
        shader.AwakeFromLoad(kAwakeFromLoadDidLoad);
        const std::string expected = std::string("There are more ") + c.what + " (" + std::to_string(c.count) +
                                     ") than the maximum supported (" + std::to_string(c.limit) +
                                     ") in ComputeShader 'Many' kernel 'Wide'.";
        EXPECT_EQ(std::vector<std::string>{expected}, log.Messages());
        EXPECT_EQ(c.limit, c.used(shader.GetKernelState(0)));
    }
}

TEST_F(ComputeShaderTest, MoreThanSixteenConstantBuffersKeepSixteen)
{
    ComputeShaderVariant variant;
    variant.targetRenderer = kGfxRendererMetal;
    std::vector<std::string> names;
    for (int i = 0; i < 18; ++i)
        names.push_back("CB" + std::to_string(i));
    // The pointers below lead into names, which is therefore filled completely first: growing that
    // vector can move short strings and leave earlier pointers dangling.
    std::vector<const char*> kernelBuffers;
    for (const std::string& name : names)
    {
        variant.constantBuffers.push_back(
            MakeConstantBuffer(name.c_str(), 16, {MakeParam(("v" + name).c_str(), 0, 0, 0, 1, 4)}));
        kernelBuffers.push_back(name.c_str());
    }
    variant.kernels.push_back(MakeKernel("Wide", kernelBuffers));
    ComputeShader& shader = NewComputeShader("Many");
    shader.GetVariants().push_back(variant);
    ComputeLog log;
    shader.AwakeFromLoad(kAwakeFromLoadDidLoad);
    const std::string expected =
        "There are more constant buffers (18) than the maximum supported (16) in ComputeShader 'Many' kernel 'Wide'.";
    EXPECT_EQ((std::vector<std::string>{expected, expected}), log.Messages());
    EXPECT_EQ(16u, shader.GetActiveVariant().constantBuffers.size());
    // 16 buffers of 16 bytes make 256, and sixteen dirty bits make 0xFFFF.
    EXPECT_EQ(256, shader.GetConstantBufferTotalSize());
    EXPECT_EQ(0xFFFFu, shader.GetDirtyConstantBuffers());
    EXPECT_EQ("16,ptr,ptr", m_Device.FindCall("CreateComputeConstantBuffers")->arguments);
    EXPECT_EQ(15, shader.GetKernelState(0).cbBindPoints[15]);
    // The cut buffers' values are gone with them, and the one past the end finds no room.
    EXPECT_EQ(0u, shader.GetGlobalValueParams().count(FastPropertyName("vCB16")));
    // The kernel uses all sixteen buffers, so this dispatch clears the mask and a later write
    // would show up in it.
    ASSERT_TRUE(shader.Dispatch(0, 1, 1, 1, nullptr));
    const Vector4f value{1, 2, 3, 4};
    // Success means the name was accepted, not that bytes were stored: the mask stays 0.
    EXPECT_TRUE(shader.SetValueParam(FastPropertyName("vCB17"), 16, &value, false));
    EXPECT_EQ(0u, shader.GetDirtyConstantBuffers());
}

TEST_F(ComputeShaderTest, StoredOffsetsNeverWritePastTheirBuffer)
{
    ComputeShaderVariant variant;
    variant.targetRenderer = kGfxRendererMetal;
    // The joined copy is 32 bytes, 16 for each buffer. _Tail has room for 4 of its 16 bytes, _Far
    // and _Neg point outside, and the last two have negative column counts at an offset that would
    // itself fit.
    variant.constantBuffers.push_back(MakeConstantBuffer(
        "First", 16,
        {MakeParam("_Tail", 0, 12, 0, 1, 4), MakeParam("_Far", 0, 4096, 0, 1, 4), MakeParam("_Neg", 0, -8, 0, 1, 4),
         MakeParam("_NegColumns", 0, 4, 0, 1, -3), MakeParam("_NegMatrix", 0, 4, 3, 4, -1)}));
    variant.constantBuffers.push_back(MakeConstantBuffer("Second", 16, {MakeParam("_Next", 0, 0, 0, 1, 4)}));
    variant.kernels.push_back(MakeKernel("Main", {"First", "Second"}));
    ComputeShader& shader = NewComputeShader("Hostile");
    shader.GetVariants().push_back(variant);
    shader.AwakeFromLoad(kAwakeFromLoadDidLoad);
    const Vector4f value{1, 2, 3, 4};
    // A value that cannot be placed is still no error for the caller: each call answers true.
    for (const char* name : {"_Tail", "_Far", "_Neg", "_NegColumns", "_NegMatrix"})
        EXPECT_TRUE(shader.SetValueParam(FastPropertyName(name), 16, &value, false)) << name;
    // Only the four bytes left in "First" were written; "Second" is untouched.
    EXPECT_EQ(1.0f, FloatAt(shader, 12));
    // Without a limit, _Tail would have put 2.0, 3.0 and 4.0 at 16, 20 and 24, the start of _Next.
    for (int32_t offset = 16; offset < 32; offset += 4)
        EXPECT_EQ(0.0f, FloatAt(shader, offset)) << offset;
    for (int32_t offset = 0; offset < 12; offset += 4)
        EXPECT_EQ(0.0f, FloatAt(shader, offset)) << offset;
}

TEST_F(ComputeShaderTest, DeviceResolutionFillsTheOpenGLFamilyBuffers)
{
    m_Device.UseRenderer(kGfxRendererOpenGLES3x);
    GetGraphicsCapsForUpdate().gles.level = 3;
    ComputeShaderVariant variant = BlurVariant(kGfxRendererOpenGLES3x, 3);
    std::vector<size_t> seen;
    // Runs once per kernel while the shader loads. The size noted first is 0 for "Main" and 1 for
    // "Second", which sees the buffer "Main" added, so the kernels share one list.
    m_Device.resolve = [&seen](ComputeShaderKernel& kernel, ComputeShaderResources& resources)
    {
        seen.push_back(resources.constantBuffers->size());
        if (kernel.name == FastPropertyName("Main"))
            resources.constantBuffers->push_back(
                MakeConstantBuffer("Globals", 32, {MakeParam("_Scale", 0, 20, 0, 1, 1)}));
        // Added for both kernels, which is why one later SetValueParam makes two pairs of calls.
        resources.looseUniforms->push_back(MakeParam("_Loose", 0, 0, 0, 1, 1));
    };
    ComputeShader& shader = NewComputeShader("Blur");
    shader.GetVariants().push_back(variant);
    shader.AwakeFromLoad(kAwakeFromLoadDidLoad);
    // The stored buffers were dropped before the first kernel was resolved.
    EXPECT_EQ((std::vector<size_t>{0, 1}), seen);
    // The resolved "Globals" replaces the stored 160 bytes with 32, and _Scale moves from offset 0
    // to 20.
    EXPECT_EQ(32, shader.GetConstantBufferTotalSize());
    EXPECT_EQ(0, shader.GetKernelState(0).cbBindPoints[0]);
    const float scale = 2.0f;
    shader.SetValueParam(FastPropertyName("_Scale"), 4, &scale, false);
    EXPECT_EQ(2.0f, FloatAt(shader, 20));

    // A value outside every buffer goes to each program that keeps it as a loose uniform.
    m_Device.ClearCalls();
    shader.SetValueParam(FastPropertyName("_Loose"), 4, &scale, false);
    EXPECT_EQ((std::vector<std::string>{"PrepareComputeDispatch", "SetComputeValueParam", "PrepareComputeDispatch",
                                        "SetComputeValueParam"}),
              m_Device.GetCallNames());
}

TEST_F(ComputeShaderTest, KernelsStayWithTheVariantTheyWereBuiltFrom)
{
    ComputeShader& shader = Blur();
    BindMain(shader);
    // Another device finds no variant of its own: kernel indices still name the built kernels.
    m_Device.UseRenderer(kGfxRendererOpenGLES3x);
    EXPECT_TRUE(shader.SetTextureParam(1, FastPropertyName("_Input"), TextureID(2), 2, 0, false, false));
    // The bindings made under Metal still validate, because the dispatch works on the kernels
    // built then and not on the new renderer's choice of variant.
    EXPECT_TRUE(shader.Dispatch(0, 1, 1, 1, nullptr));
    m_Device.UseRenderer(kGfxRendererMetal);
}
