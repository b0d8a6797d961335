/*
 * Builds the world the shader object tests run in and the helpers they make shaders with. State
 * that is set up once per process, such as the initialised classes and a written resource file,
 * comes first; SetUp then installs the fixture's own device, and TearDown takes it out again and
 * deletes what the test created. The state-recording device hands out pointers to stored copies of
 * the descriptions, which its static readers turn back into descriptions.
 */
#include "Tests/Runtime/Shaders/Objects/ShaderObjectTestSupport.h"
#include <cstring>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessage.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include "Runtime/Shaders/ShaderKeywordRegistry.h"
#include "Tests/Runtime/File/ReadManagerTestEnvironment.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tools/DataTool/Shaders/BuiltinShaderResourcesWriter.h"

namespace
{
::testing::Environment* const s_ReadManager = ::testing::AddGlobalTestEnvironment(new ReadManagerTestEnvironment);

// The process-wide state these tests build once: classes, the persistent manager, the resource file.
void PrepareProcessOnce()
{
    static bool s_Prepared = false;
    if (s_Prepared)
        return;
    s_Prepared = true;
    // The object model and the managed runtime (the pipeline tests call managed test classes).
    ASSERT_TRUE(EnsureScriptingTestRuntime());
    // Class initialisation registers message handlers, which need the messages numbered.
    FinalizeEngineMessages();
    TypeManager::Get().CallInitializeClass();
    CreatePersistentManager();
    // Static, so the folder outlives the individual tests: the resource file in it is needed again
    // when a built-in resource is loaded after being unloaded.
    static TemporaryFolder s_Folder;
    BuiltinShaderResources shaders;
    MakeBuiltinShaders(shaders, 24);
    const std::string path = s_Folder / "vuruz default resources";
    std::string error;
    ASSERT_TRUE(WriteBuiltinShaderResources(path, shaders, &error)) << error;
    GetPersistentManager().SetPathRemap("library/vuruz default resources", path.c_str());
}

GpuProgram* TestProgramFactory(int32_t, const dynamic_array<uint8_t>&, CreateGpuProgramOutput&)
{
    // The flag is read when a program is made, so a program keeps the support it was given even
    // after the flag changes.
    GpuProgram* program = new GpuProgram();
    program->SetUnsupported(ShaderObjectTest::failPrograms);
    return program;
}

// IDs rather than pointers, so the sets from before and after a test can be compared even if
// objects have been deleted in between.
std::set<int32_t> LiveInstanceIDs()
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeRecords::Object, objects, false);
    std::set<int32_t> ids;
    for (Object* object : objects)
        ids.insert(object->GetInstanceID());
    return ids;
}

// Returns the stored copy whose bytes equal the given state, or adds one, so equal descriptions
// share one address and tests can compare pointers. The unique_ptr keeps that address fixed when
// the vector grows.
template <class T> T* Keep(std::vector<std::unique_ptr<T>>& list, const T& state)
{
    for (const std::unique_ptr<T>& known : list)
        if (std::memcmp(known.get(), &state, sizeof(T)) == 0)
            return known.get();
    list.emplace_back(new T(state));
    return list.back().get();
}
} // namespace

bool ShaderObjectTest::failPrograms = false;

// The base call records the request even when the state is already known; its result is dropped,
// and the address of the stored copy becomes the handle.
DeviceBlendState* StateRecordingDevice::CreateBlendState(const GfxBlendState& state)
{
    RecordingGfxDevice::CreateBlendState(state);
    return reinterpret_cast<DeviceBlendState*>(Keep(blends, state));
}

DeviceDepthState* StateRecordingDevice::CreateDepthState(const GfxDepthState& state)
{
    RecordingGfxDevice::CreateDepthState(state);
    return reinterpret_cast<DeviceDepthState*>(Keep(depths, state));
}

DeviceStencilState* StateRecordingDevice::CreateStencilState(const GfxStencilState& state)
{
    RecordingGfxDevice::CreateStencilState(state);
    return reinterpret_cast<DeviceStencilState*>(Keep(stencils, state));
}

DeviceRasterState* StateRecordingDevice::CreateRasterState(const GfxRasterState& state)
{
    RecordingGfxDevice::CreateRasterState(state);
    return reinterpret_cast<DeviceRasterState*>(Keep(rasters, state));
}

void StateRecordingDevice::SetDepthState(const DeviceDepthState* state)
{
    lastDepth = state;
    RecordingGfxDevice::SetDepthState(state);
}

// Undoes the cast made at creation, so the state must come from this class's CreateBlendState and
// its device must still exist.
const GfxBlendState& StateRecordingDevice::Blend(const DeviceBlendState* state)
{
    return *reinterpret_cast<const GfxBlendState*>(state);
}

const GfxDepthState& StateRecordingDevice::Depth(const DeviceDepthState* state)
{
    return *reinterpret_cast<const GfxDepthState*>(state);
}

const GfxStencilState& StateRecordingDevice::Stencil(const DeviceStencilState* state)
{
    return *reinterpret_cast<const GfxStencilState*>(state);
}

void ShaderObjectTest::SetUp()
{
    PrepareProcessOnce();
    ResetGraphicsCaps();
    failPrograms = false;
    SetGfxDevice(&m_Device);
    SetRealGfxDevice(&m_Device);
    SetMetalGpuProgramFactory(&TestProgramFactory);
    GetBuiltinResourceTable().Initialize();
    InitializePassApplication();
    // Taken last, so objects made by the setup itself are not deleted as the test's.
    m_ObjectsBefore = LiveInstanceIDs();
}

void ShaderObjectTest::TearDown()
{
    // Queued shaders are settled before any is deleted, so no queue keeps a pointer to a destroyed
    // shader.
    Shader::HandleErrors();
    Shader::CleanupGraphics();
    // Objects of the resource file go through the persistent manager, so they can load again.
    GetBuiltinResourceTable().UnloadAllResources();
    // The IDs are a snapshot, and an object may be gone by the time its turn comes, so each new ID
    // is looked up again before the object is deleted.
    for (int32_t id : LiveInstanceIDs())
        if (m_ObjectsBefore.count(id) == 0)
            if (Object* object = InstanceIDToObjectMap::find(id))
                DeleteObject(object);
    CleanupPassApplication();
    SetMetalGpuProgramFactory(nullptr);
    SetGfxDevice(nullptr);
    SetRealGfxDevice(nullptr);
    ResetGlobalMaximumShaderLOD();
    ResetGraphicsCaps();
    SetShaderMaterialHooks(ShaderMaterialHooks{nullptr, nullptr});
}

// The form is passed by value, so setting the name leaves the caller's copy alone. It has to be in
// place before the two awake steps, which build the shader from it. The caller does not own the
// result: TearDown deletes it with the test's other objects.
Shader& ShaderObjectTest::MakeShader(const char* name, SerializedShader serialized)
{
    serialized.m_Name = name;
    Object* object = Produce(Shader::GetStaticType(), Shader::GetStaticType(), 0, kMemShader, kCreateObjectDefault);
    Shader& shader = *static_cast<Shader*>(object);
    *shader.GetParsedFormForEditing() = serialized;
    shader.AwakeFromLoadThreaded();
    shader.AwakeFromLoad(kAwakeFromLoadDidLoad);
    return shader;
}

// A stage with an empty list of variants gets neither programs nor its bit in the program mask.
// For example {{"KW_FIRST"}, {}} gives two variants, {{}} one without keywords, and {} none, which
// is how a test makes a pass without a fragment program.
SerializedPass ShaderObjectTest::Pass(const char* name, const std::vector<std::vector<const char*>>& vertexVariants,
                                      const std::vector<std::vector<const char*>>& fragmentVariants)
{
    SerializedPass pass;
    pass.m_State.m_Name = name;
    pass.m_State.zTest.val = 4.0f;
    pass.m_State.zWrite.val = 1.0f;
    pass.m_State.culling.val = 2.0f;
    pass.m_State.stencilReadMask.val = 255.0f;
    pass.m_State.stencilWriteMask.val = 255.0f;
    pass.m_State.stencilOp.comp.val = 8.0f;
    pass.m_State.stencilOpFront.comp.val = 8.0f;
    pass.m_State.stencilOpBack.comp.val = 8.0f;
    const auto fill = [](SerializedProgram& program, const std::vector<std::vector<const char*>>& variants)
    {
        for (const std::vector<const char*>& keywords : variants)
        {
            SerializedSubProgram variant;
            variant.m_GpuProgramType = 24;
            for (const char* keyword : keywords)
                variant.m_KeywordSet.Enable(GetShaderKeywordIndex(keyword));
            program.m_SubPrograms.push_back(variant);
        }
    };
    if (!vertexVariants.empty())
    {
        pass.m_ProgramMask |= 1u << SerializedPass::kStageVertex;
        fill(pass.progVertex, vertexVariants);
    }
    if (!fragmentVariants.empty())
    {
        pass.m_ProgramMask |= 1u << SerializedPass::kStageFragment;
        fill(pass.progFragment, fragmentVariants);
    }
    return pass;
}

SerializedSubShader ShaderObjectTest::SubShader(std::vector<SerializedPass> passes, int lod)
{
    SerializedSubShader subShader;
    subShader.m_Passes = std::move(passes);
    subShader.m_LOD = lod;
    return subShader;
}
