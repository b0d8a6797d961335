/*
 * Checks the script entry points for compute shader kernels, property IDs, property blocks and the
 * instancing limit by calling the native functions directly. The fixture installs the call table,
 * starts the scripting runtime and puts a recording device in place of the graphics device.
 * Failures are observed twice where it matters: as the exception a script would see and as the
 * line written to the log.
 */
#include <gtest/gtest.h>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

namespace
{
class ComputeShaderBindingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        InstallInternalCallTable();
        ASSERT_TRUE(EnsureScriptingTestRuntime());
        // The bit is or-ed in so the other shader capability bits stay as they are. The caps
        // outlive the fixture, so TearDown resets them for the next test.
        GetGraphicsCapsForUpdate().shaderCaps |= 0x4000;
        SetGfxDevice(&m_Device);
        SetRealGfxDevice(&m_Device);
    }
    void TearDown() override
    {
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        ResetGraphicsCaps();
    }

    RecordingGfxDevice m_Device;
};
} // namespace

TEST_F(ComputeShaderBindingsTest, AnUnknownKernelRaisesAnArgumentException)
{
    Object* object =
        Produce(ComputeShader::GetStaticType(), ComputeShader::GetStaticType(), 0, kMemShader, kCreateObjectDefault);
    ComputeShader& shader = *static_cast<ComputeShader*>(object);
    shader.SetName("Blur");
    ComputeShaderVariant variant;
    variant.targetRenderer = kGfxRendererMetal;
    ComputeShaderKernel kernel;
    kernel.name = FastPropertyName("Main");
    // "Main" is the first and only kernel pushed, which is why its expected index below is 0.
    variant.kernels.push_back(kernel);
    shader.GetVariants().push_back(variant);
    shader.AwakeFromLoad(kAwakeFromLoadDidLoad);
    // The binding takes the wrapper's class on trust: a plain object wrapper stands for the shader.
    ScriptingObjectPtr wrapper = BindScriptingWrapper(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Object)), &shader);

    EXPECT_EQ(0, InternalCalls::ComputeShader_FindKernel(wrapper, scripting_string_new("Main")));
    // The recorder starts after the successful lookup, so the single entry expected below belongs
    // to the failed one.
    TestLogRecorder log;
    const RaisedException raised =
        RaisedBy([&] { InternalCalls::ComputeShader_FindKernel(wrapper, scripting_string_new("Missing")); });
    EXPECT_EQ("System.ArgumentException", raised.klass);
    EXPECT_EQ("Kernel 'Missing' not found.", raised.message);
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("Kernel 'Missing' not found", log.Entries()[0].message);

    EXPECT_EQ("System.NullReferenceException",
              RaisedBy([&] { InternalCalls::ComputeShader_FindKernel(nullptr, scripting_string_new("Main")); }).klass);
    DeleteObject(&shader);
}

TEST_F(ComputeShaderBindingsTest, PropertyIdsBlocksAndTheInstanceLimit)
{
    EXPECT_EQ(-1, InternalCalls::Shader_PropertyToID(nullptr));
    // Scripts get the native name index itself, so an ID obtained here can be used directly as a
    // native property name.
    EXPECT_EQ(FastPropertyName("_BindingName").index,
              InternalCalls::Shader_PropertyToID(scripting_string_new("_BindingName")));
    const intptr_t block = InternalCalls::MaterialPropertyBlock_CreateImpl();
    ShaderPropertySheet* sheet = reinterpret_cast<ShaderPropertySheet*>(block);
    ASSERT_NE(nullptr, sheet);
    // Creation leaves one reference and this adds a second. Destroy must drop just one, so the
    // count goes 1, 2, 1 and the sheet can still be read afterwards.
    sheet->AddRef();
    InternalCalls::MaterialPropertyBlock_DestroyImpl(block);
    EXPECT_EQ(1, sheet->GetRefCount());
    sheet->Release();
    // A zero handle has no sheet behind it and must be accepted quietly.
    InternalCalls::MaterialPropertyBlock_DestroyImpl(0);
    EXPECT_EQ(1023, InternalCalls::Graphics_Internal_GetMaxDrawMeshInstanceCount());
}
