/*
 * Exercises the script-facing calls for materials, shaders, compute shaders and property blocks,
 * and checks the native objects behind them. A fixture starts the scripting runtime, installs a
 * recording graphics device and keeps a list of native objects to delete after each test. A
 * typical test allocates a managed wrapper, runs its constructor, which ties it to a native
 * object, then writes through one call and reads back through another. Failures are observed as
 * captured managed exceptions or recorded log messages. The property block tests instead follow
 * the reference count of the native sheet that a block holds.
 */
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/ScriptingBackend/ScriptingArrays.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/SerializedShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Fixtures/Shaders/TestShaders.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/ComputeShader.h"
#include "VuruzEngine/CoreModule/Material.h"
#include "VuruzEngine/CoreModule/MaterialPropertyBlock.h"
#include "VuruzEngine/CoreModule/Shader.h"

namespace
{
// Googletest builds a fresh fixture for each test, so the device and the list of made objects
// start empty every time, while the scripting runtime and the current graphics device are
// process-wide and have to be put back in TearDown.
class MaterialApiTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp and skips the test body, but TearDown still runs, so
        // TearDown has to cope with an empty list.
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        // The scripting manager maps engine types to their managed classes.
        PrepareBehaviourTestScripting();
        SetGfxDevice(&m_Device);
    }
    void TearDown() override
    {
        // Objects are deleted while the device and the scripting manager are still in place. The
        // list is walked front to back, so its order is the order of destruction.
        for (Object* object : m_Made)
            DeleteObject(object);
        // m_Device is a member and dies with the fixture, so the global pointer must be cleared
        // before that.
        SetGfxDevice(nullptr);
        DestroyTestMonoManager();
    }

    // A parsed shader with the float "_Glow" (default 0.5), the colour "_Color" and the texture "_MainTex".
    Shader& MakeShader(const char* name)
    {
        Shader& shader = MakePropertyTestShader(name, {{"_Glow", SerializedProperty::kFloat, 0.5f, 0, 0, 0},
                                                       {"_Color", SerializedProperty::kColor, 0, 0, 0, 0},
                                                       {"_MainTex", SerializedProperty::kTexture, 0, 0, 0, 0}});
        // Shaders are appended at the back while Keep inserts materials at the front. After one
        // shader and two materials the list reads second material, first material, shader.
        m_Made.push_back(&shader);
        return shader;
    }
    static VuruzEngine_Shader* ShaderWrapper(Shader& shader)
    {
        // The wrapper is created on first use and found again later, which is what lets a test
        // compare wrapper pointers to prove that two calls mean the same shader.
        return reinterpret_cast<VuruzEngine_Shader*>(GetOrCreateScriptingWrapper(&shader));
    }
    static VuruzEngine_Material* NewMaterialObject()
    {
        // This allocates the managed object without running a constructor, so it has no native
        // material until one of the Material_ctor overloads is called on it.
        return reinterpret_cast<VuruzEngine_Material*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Material)));
    }
    static Material* Native(VuruzEngine_Material* wrapper)
    {
        // The wrapper stores its native object as a cached pointer. The cast does no type check,
        // so pass wrappers of materials here and nothing else.
        return static_cast<Material*>(GetCachedPtrFromScriptingWrapper(&wrapper->base.header));
    }
    // Materials go before their shaders.
    Material* Keep(VuruzEngine_Material* wrapper)
    {
        // A constructor that raised leaves no native object. Null is then returned to the caller
        // and kept out of the list that TearDown deletes.
        Material* material = Native(wrapper);
        if (material != nullptr)
            m_Made.insert(m_Made.begin(), material);
        return material;
    }
    VuruzEngine_Material* NewMaterial(Shader& shader)
    {
        VuruzEngine_Material* material = NewMaterialObject();
        Material_ctor(material, ShaderWrapper(shader));
        // ASSERT macros return from a void function and cannot be used in one that returns a
        // value, so a failure here is recorded and the test goes on with the unbound wrapper.
        EXPECT_NE(nullptr, Keep(material));
        return material;
    }
    static ScriptingString* Text(const char* text) { return scripting_string_new(text); }

    RecordingGfxDevice m_Device;
    std::vector<Object*> m_Made;
};

// Blocks are not entered in the fixture's list, because what they own is a counted reference and
// not an Object. The caller has to give it up through Dispose or Finalize.
VuruzEngine_MaterialPropertyBlock* NewBlock()
{
    VuruzEngine_MaterialPropertyBlock* block = reinterpret_cast<VuruzEngine_MaterialPropertyBlock*>(
        scripting_object_new(VO2ROD_CLASS(VuruzEngine_MaterialPropertyBlock)));
    MaterialPropertyBlock_ctor(block);
    return block;
}

size_t CountMessages(const TestLogRecorder& log, const std::string& message)
{
    // Whole messages are compared, so a prefix or an extra full stop does not count. Returning a
    // count lets tests demand exactly one message and catch a doubled one.
    size_t count = 0;
    for (const TestLogRecorder::Entry& entry : log.Entries())
        count += entry.message == message ? 1 : 0;
    return count;
}
} // namespace

TEST_F(MaterialApiTest, AnIntegerIsStoredAsAFloat)
{
    VuruzEngine_Material* material = NewMaterial(MakeShader("Glow"));
    // The property is declared as a float with default 0.5, so reading 3.0 proves that the integer
    // was converted and stored, not dropped.
    Material_SetInt(material, Text("_Glow"), 3);
    EXPECT_EQ(3.0f, Material_GetFloat(material, Text("_Glow")));
    // The name and id overloads must reach the same stored value. The write two lines further goes
    // the other way, in by id and out by name.
    EXPECT_EQ(3.0f, Material_GetFloat(material, Shader_PropertyToID(Text("_Glow"))));
    Material_SetFloat(material, Shader_PropertyToID(Text("_Glow")), 1.25f);
    EXPECT_EQ(1.25f, Material_GetFloat(material, Text("_Glow")));
    EXPECT_TRUE(Material_HasProperty(material, Text("_Glow")));
    // The cast selects the string overload. A null name counts as a property the material lacks
    // and raises nothing.
    EXPECT_FALSE(Material_HasProperty(material, static_cast<ScriptingString*>(nullptr)));
}

TEST_F(MaterialApiTest, VectorsAndColoursShareOneValue)
{
    VuruzEngine_Material* material = NewMaterial(MakeShader("Glow"));
    Material_SetVector(material, Text("_Color"), VuruzEngine_Vector4{0.1f, 0.2f, 0.3f, 0.4f});
    // The components map x to r, y to g, z to b and w to a. Exact comparison works because the
    // floats come back unconverted.
    const VuruzEngine_Color color = Material_GetColor(material, Text("_Color"));
    EXPECT_EQ(0.1f, color.r);
    EXPECT_EQ(0.2f, color.g);
    EXPECT_EQ(0.3f, color.b);
    EXPECT_EQ(0.4f, color.a);

    // The main colour is the same property.
    Material_set_color(material, VuruzEngine_Color{1.0f, 0.5f, 0.25f, 0.75f});
    // Writing through the main colour and reading "_Color" as a vector shows that the shortcut has
    // no storage of its own: b = 0.25 comes back as z.
    const VuruzEngine_Vector4 vector = Material_GetVector(material, Text("_Color"));
    EXPECT_EQ(1.0f, vector.x);
    EXPECT_EQ(0.5f, vector.y);
    EXPECT_EQ(0.25f, vector.z);
    EXPECT_EQ(0.75f, vector.w);
    EXPECT_EQ(0.25f, Material_get_color(material).b);
}

TEST_F(MaterialApiTest, TextureScaleAndOffsetAreReadApartFromOneValue)
{
    VuruzEngine_Material* material = NewMaterial(MakeShader("Glow"));
    Material_SetTextureScale(material, Text("_MainTex"), VuruzEngine_Vector2{2.0f, 3.0f});
    // Scale and offset are two halves of one stored value, so this write must keep the scale set
    // just before. Otherwise the checks for 2 and 3 below would fail.
    Material_SetTextureOffset(material, Text("_MainTex"), VuruzEngine_Vector2{0.5f, 0.25f});
    const VuruzEngine_Vector2 scale = Material_GetTextureScale(material, Text("_MainTex"));
    const VuruzEngine_Vector2 offset = Material_GetTextureOffset(material, Text("_MainTex"));
    EXPECT_EQ(2.0f, scale.x);
    EXPECT_EQ(3.0f, scale.y);
    EXPECT_EQ(0.5f, offset.x);
    EXPECT_EQ(0.25f, offset.y);

    // The main-texture properties name the same texture property.
    Material_set_mainTextureOffset(material, VuruzEngine_Vector2{-1.0f, 4.0f});
    // The offset was just changed to (-1, 4) through the main-texture call, and the scale must
    // still be (2, 3).
    EXPECT_EQ(3.0f, Material_get_mainTextureScale(material).y);
    EXPECT_EQ(-1.0f, Material_GetTextureOffset(material, Text("_MainTex")).x);
    Material_set_mainTextureScale(material, VuruzEngine_Vector2{6.0f, 7.0f});
    EXPECT_EQ(6.0f, Material_GetTextureScale(material, Shader_PropertyToID(Text("_MainTex"))).x);
    EXPECT_EQ(4.0f, Material_get_mainTextureOffset(material).y);
    // Scale and offset can be set without a texture; the property then reports null.
    EXPECT_EQ(nullptr, Material_get_mainTexture(material));
}

TEST_F(MaterialApiTest, ConstructorsBindTheNewWrapper)
{
    Shader& shader = MakeShader("Glow");
    VuruzEngine_Material* material = NewMaterial(shader);
    Material_SetFloat(material, Text("_Glow"), 2.0f);
    Material_EnableKeyword(material, Text("_GLOW_ON"));
    // Pointer equality is meant here: asking the material for its shader must give back the
    // existing wrapper, not a second one for the same native shader.
    EXPECT_EQ(reinterpret_cast<ScriptingObject*>(Material_get_shader(material)),
              reinterpret_cast<ScriptingObject*>(ShaderWrapper(shader)));
    // The wrapper must also have the managed Shader class, which a pointer comparison alone would
    // not show.
    EXPECT_EQ(VO2ROD_CLASS(VuruzEngine_Shader),
              scripting_object_get_class(reinterpret_cast<ScriptingObjectPtr>(Material_get_shader(material))));
    EXPECT_EQ(1, Material_get_passCount(material));

    // The copy starts as its own unbound wrapper. It must end up with a different native material
    // that carries the source's values: 2.0 instead of the default 0.5, and the enabled keyword.
    VuruzEngine_Material* copy = NewMaterialObject();
    Material_ctor(copy, material);
    Material* copied = Keep(copy);
    // Fatal, because the reads that follow need a bound copy.
    ASSERT_NE(nullptr, copied);
    EXPECT_NE(Native(material), copied);
    EXPECT_EQ(2.0f, Material_GetFloat(copy, Text("_Glow")));
    ScriptingArray* keywords = Material_get_shaderKeywords(copy);
    ASSERT_EQ(1u, scripting_array_length_u32(keywords));
    EXPECT_STREQ("_GLOW_ON", ScriptingStringToCppString(*GetScriptingArrayStringElementPtr(keywords, 0)).c_str());

    // No shader or source: the argument error, and the wrapper is left unbound.
    VuruzEngine_Material* orphan = NewMaterialObject();
    // RaisedBy runs the call and returns the managed exception as data, so its class and parameter
    // name can be compared. The cast selects the shader overload, and the other cast below the
    // material overload.
    const RaisedException noShader =
        RaisedBy([&] { Material_ctor(orphan, static_cast<VuruzEngine_Shader*>(nullptr)); });
    EXPECT_EQ("System.ArgumentNullException", noShader.klass);
    EXPECT_EQ("shader", noShader.parameter);
    EXPECT_EQ("source", RaisedBy([&] { Material_ctor(orphan, static_cast<VuruzEngine_Material*>(nullptr)); }).parameter);
    // Zero after two failed constructors shows that neither bound anything. For that reason the
    // orphan is not passed to Keep.
    EXPECT_EQ(0, orphan->base.m_CachedPtr);
}

TEST_F(MaterialApiTest, AMaterialFromTextIgnoresTheText)
{
    // The second entry is a null string. Its cast gives both list elements the same type, which
    // the loop's initializer list needs in order to be deduced.
    for (const char* contents : {"Shader \"Old\" { }", static_cast<const char*>(nullptr)})
    {
        // A recorder per pass keeps the counts apart; one shared by both passes would hold two
        // messages on the second.
        TestLogRecorder log;
        VuruzEngine_Material* material = NewMaterialObject();
        Material_ctor(material, contents != nullptr ? Text(contents) : nullptr);
        Material* native = Keep(material);
        ASSERT_NE(nullptr, native);
        // Even text that looks like a shader is not parsed: both passes end with the default
        // shader, which the fixture does not own or delete.
        EXPECT_EQ(Shader::GetDefault(), native->GetShader());
        EXPECT_EQ(1u, CountMessages(log, "Trying to create a material from string - this is no longer supported."));
    }
}

TEST_F(MaterialApiTest, KeywordListsReplaceTheSet)
{
    VuruzEngine_Material* material = NewMaterial(MakeShader("Glow"));
    // Two slots are allocated, but one stays null to check that a null entry is skipped and not
    // turned into an empty keyword.
    ScriptingArray* names = scripting_array_new(VO2ROD_CLASS(System_String), sizeof(void*), 2);
    *GetScriptingArrayStringElementPtr(names, 0) = Text("_A_ON");
    *GetScriptingArrayStringElementPtr(names, 1) = nullptr;
    // This keyword is enabled first so that the assignment has something to drop. A version that
    // merged the lists would read back two names instead of one.
    Material_EnableKeyword(material, Text("_OLD_ON"));
    Material_set_shaderKeywords(material, names);
    ScriptingArray* read = Material_get_shaderKeywords(material);
    ASSERT_EQ(1u, scripting_array_length_u32(read));
    EXPECT_STREQ("_A_ON", ScriptingStringToCppString(*GetScriptingArrayStringElementPtr(read, 0)).c_str());
    Material_DisableKeyword(material, Text("_A_ON"));
    // Disabling the last keyword yields an array of length zero.
    EXPECT_EQ(0u, scripting_array_length_u32(Material_get_shaderKeywords(material)));
}

TEST_F(MaterialApiTest, ShadersAreFoundByNameAndPropertyNamesKeepTheirIds)
{
    Shader& shader = MakeShader("Custom/Glow");
    // The mapper is made by hand and registered with the fixture after the shader, so it is
    // deleted after it too.
    Object* made = Produce(&TypeRecords::ScriptMapper, &TypeRecords::ScriptMapper, 0, kMemManager, kCreateObjectDefault);
    ASSERT_NE(nullptr, made);
    ScriptMapper& mapper = *static_cast<ScriptMapper*>(made);
    m_Made.push_back(&mapper);
    // The mapper is given the shader's instance id, not its address; the search by name has to
    // lead from that id back to the object.
    mapper.AddShader(shader.GetInstanceID(), core::string("Custom/Glow"));
    SetManagerPtrInContext(ManagerContext::kScriptMapper, &mapper);

    VuruzEngine_Shader* found = Shader_Find(Text("Custom/Glow"));
    // The wrapper that was found is resolved to its native object, which must be the very shader
    // made above.
    EXPECT_EQ(&shader, GetCachedPtrFromScriptingWrapper(reinterpret_cast<ScriptingObjectPtr>(found)));
    EXPECT_EQ(nullptr, Shader_Find(Text("Custom/NoSuchShader")));
    EXPECT_EQ(nullptr, Shader_Find(nullptr));
    // The context must forget the mapper before TearDown deletes it, or it would keep a dangling
    // pointer. The checks since it was set are non-fatal, so this line is reached even when one
    // fails.
    SetManagerPtrInContext(ManagerContext::kScriptMapper, nullptr);

    // A null name gives -1, which no real name may share. A name that no shader here declares
    // still gets an id, and the same one on each request.
    EXPECT_EQ(-1, Shader_PropertyToID(nullptr));
    const int32_t id = Shader_PropertyToID(Text("_ScriptOnlyName"));
    EXPECT_NE(-1, id);
    EXPECT_EQ(id, Shader_PropertyToID(Text("_ScriptOnlyName")));
    EXPECT_NE(id, Shader_PropertyToID(Text("_OtherScriptOnlyName")));
}

TEST_F(MaterialApiTest, CopyingFromNullLogsAndReturns)
{
    VuruzEngine_Material* material = NewMaterial(MakeShader("Glow"));
    Material_SetFloat(material, Text("_Glow"), 2.0f);
    // Recording starts after the set-up, so the count covers the copy alone.
    TestLogRecorder log;
    // A null source is reported in the log and does not raise. The material keeps its 2.0 and is
    // not reset to the default 0.5.
    Material_CopyPropertiesFromMaterial(material, nullptr);
    EXPECT_EQ(1u, CountMessages(log, "Trying to copy properties from null material."));
    EXPECT_EQ(2.0f, Material_GetFloat(material, Text("_Glow")));
}

TEST_F(MaterialApiTest, AnUnknownKernelIsLoggedAndThrown)
{
    // The capability bits and the real device are process-wide, and the fixture does not restore
    // them, so this test undoes both in its last two lines.
    GetGraphicsCapsForUpdate().shaderCaps |= 0x4000;
    SetRealGfxDevice(&m_Device);
    Object* object =
        Produce(ComputeShader::GetStaticType(), ComputeShader::GetStaticType(), 0, kMemShader, kCreateObjectDefault);
    ComputeShader& shader = *static_cast<ComputeShader*>(object);
    m_Made.push_back(&shader);
    ComputeShaderVariant variant;
    variant.targetRenderer = kGfxRendererMetal;
    ComputeShaderKernel first;
    first.name = FastPropertyName("First");
    ComputeShaderKernel second;
    second.name = FastPropertyName("Second");
    variant.kernels.push_back(first);
    variant.kernels.push_back(second);
    // The variant is copied into the shader, as the kernels were copied into the variant. Each
    // must therefore be complete before it is pushed, and the list filled before AwakeFromLoad
    // runs.
    shader.GetVariants().push_back(variant);
    shader.AwakeFromLoad(kAwakeFromLoadDidLoad);
    // Here the wrapper is bound to the existing native shader directly, with no managed
    // constructor involved.
    VuruzEngine_ComputeShader* wrapper = reinterpret_cast<VuruzEngine_ComputeShader*>(
        BindScriptingWrapper(scripting_object_new(VO2ROD_CLASS(VuruzEngine_ComputeShader)), &shader));

    // The result is the position in the kernel list: "First" is 0 and "Second" is 1.
    EXPECT_EQ(1, ComputeShader_FindKernel(wrapper, Text("Second")));
    TestLogRecorder log;
    // A failed search reports twice, once in the log and once as an exception. The texts differ by
    // a final full stop, which matters because both are compared whole.
    const RaisedException raised = RaisedBy([&] { ComputeShader_FindKernel(wrapper, Text("x")); });
    EXPECT_EQ("System.ArgumentException", raised.klass);
    EXPECT_EQ("Kernel 'x' not found.", raised.message);
    EXPECT_EQ(1u, CountMessages(log, "Kernel 'x' not found"));
    SetRealGfxDevice(nullptr);
    ResetGraphicsCaps();
}

TEST_F(MaterialApiTest, APropertyBlockReleasesItsSheetOnce)
{
    VuruzEngine_MaterialPropertyBlock* block = NewBlock();
    // The block stores its native sheet as an integer address; a freshly constructed block holds
    // the one reference to it.
    ShaderPropertySheet* sheet = reinterpret_cast<ShaderPropertySheet*>(block->m_Ptr);
    ASSERT_NE(nullptr, sheet);
    EXPECT_EQ(1, sheet->GetRefCount());
    MaterialPropertyBlock_SetFloat(block, Shader_PropertyToID(Text("_Glow")), 4.0f);
    // The value written through the managed call is looked up on the native sheet by name and
    // type. A negative index means it is absent, so that is checked before the index is used.
    const int index = sheet->FindPropertyIndex(FastPropertyName("_Glow"), kSheetFloat);
    ASSERT_GE(index, 0);
    EXPECT_EQ(4.0f, sheet->GetFloat(index));

    // A renderer's copy keeps the sheet alive past the block.
    sheet->AddRef();
    // The count goes from 2 to 1 here. The second Dispose and the finalizer find m_Ptr already
    // zero and must leave the count alone; releasing again would free the sheet under the test's
    // own reference.
    MaterialPropertyBlock_Dispose(block);
    MaterialPropertyBlock_Dispose(block);
    MaterialPropertyBlock_Finalize(block);
    EXPECT_EQ(0, block->m_Ptr);
    EXPECT_EQ(1, sheet->GetRefCount());
    // Gives back the last reference, so the sheet must not be touched after this.
    sheet->Release();

    // Using a disposed block raises an error that names the block itself, so the property id
    // passed with it does not matter.
    const RaisedException raised = RaisedBy([&] { MaterialPropertyBlock_SetFloat(block, 0, 1.0f); });
    EXPECT_EQ("System.ArgumentNullException", raised.klass);
    EXPECT_EQ("_vuruz_self", raised.parameter);
}

TEST_F(MaterialApiTest, APropertyBlockFinalizedOffTheMainThreadReleasesAlongsideOtherHolders)
{
    VuruzEngine_MaterialPropertyBlock* block = NewBlock();
    ShaderPropertySheet* sheet = reinterpret_cast<ShaderPropertySheet*>(block->m_Ptr);
    ASSERT_NE(nullptr, sheet);
    // Two renderer copies and the test's own reference, released while the finalizer runs.
    sheet->AddRef();
    sheet->AddRef();
    sheet->AddRef();
    // There are four references now: the block's and three taken here. The finalizer drops one
    // while this thread drops two, so a count that is not updated atomically could lose a
    // decrement and end above 1.
    std::thread finalizer([block] { MaterialPropertyBlock_Finalize(block); });
    sheet->Release();
    sheet->Release();
    // The thread must be joined before the count is read, and a std::thread destroyed while still
    // joinable ends the process.
    finalizer.join();
    EXPECT_EQ(1, sheet->GetRefCount());
    sheet->Release();
}
