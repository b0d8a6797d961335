/*
 * Guards the link between the wrappers of several small modules and the engine functions they call
 * by name. The first test compares each wrapper's signature constant with a text written out here
 * and checks that its name is registered with the runtime. The second puts a throwing function
 * behind a getter that returns a structure through an out pointer, and checks that the exception
 * reaches the caller in place of a value. The fixture holds no state and just starts the runtime.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "Platform/VO2ROD/InternalCallMap.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "Tests/VuruzEngine/SmallModules/RecordedEngineObject.h"
#include "VuruzEngine/CoreModule/GameObject.h"

namespace
{
class ModuleWrapperSignatureTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(EnsureCoreModuleTestRuntime()); }
};

// Each wrapper these modules call, with the signature text the managed API is compiled against.
TEST_F(ModuleWrapperSignatureTest, EveryWrapperOfTheModulesIsInTheListWithItsSignature)
{
    // Both columns are plain strings, and the expected one is typed by hand so that it does not
    // follow a change to the constant. A nested type is joined to its outer type with a slash, as
    // in ParticleSystem/MainModule, and the commas have no space after them. Each expected text
    // needs an opening parenthesis, because the lookup below cuts the name off there.
    const struct
    {
        const char* wrapper;
        const char* expected;
    } rows[] = {
        {Binding::ImageConversion_EncodeToPNG_Signature,
         "VuruzEngine.ImageConversion::EncodeToPNG(VuruzEngine.Texture2D)"},
        {Binding::ImageConversion_EncodeToJPG_Signature,
         "VuruzEngine.ImageConversion::EncodeToJPG(VuruzEngine.Texture2D,System.Int32)"},
        {Binding::ImageConversion_LoadImage_Signature,
         "VuruzEngine.ImageConversion::LoadImage(VuruzEngine.Texture2D,System.Byte[],System.Boolean)"},
        {Binding::JsonUtility_FromJsonInternal_Signature,
         "VuruzEngine.JsonUtility::FromJsonInternal(System.String,System.Object,System.Type)"},
        {Binding::ParticleSystem_MainModule_SetStartColor_Signature,
         "VuruzEngine.ParticleSystem/MainModule::SetStartColor(VuruzEngine.ParticleSystem,"
         "VuruzEngine.ParticleSystem/MinMaxGradient&)"},
        {Binding::ParticleSystem_Play_Signature, "VuruzEngine.ParticleSystem::Play(System.Boolean)"},
        {Binding::ParticleSystem_Emit_Internal_Signature, "VuruzEngine.ParticleSystem::Emit_Internal(System.Int32)"},
        {Binding::ParticleSystem_Emit_Injected_Signature,
         "VuruzEngine.ParticleSystem::Emit_Injected(VuruzEngine.ParticleSystem/EmitParams&,System.Int32)"},
        {Binding::ParticleSystem_Internal_EmitOld_Signature,
         "VuruzEngine.ParticleSystem::Internal_EmitOld(VuruzEngine.ParticleSystem/Particle&)"},
        {Binding::ParticleSystemRenderer_Internal_GetMeshCount_Signature,
         "VuruzEngine.ParticleSystemRenderer::Internal_GetMeshCount()"},
        {Binding::AssetBundle_LoadFromMemory_Internal_Signature,
         "VuruzEngine.AssetBundle::LoadFromMemory_Internal(System.Byte[],System.UInt32)"},
        {Binding::ScreenCapture_CaptureScreenshot_Signature,
         "VuruzEngine.ScreenCapture::CaptureScreenshot(System.String,System.Int32,"
         "VuruzEngine.ScreenCapture/StereoScreenCaptureMode)"},
        {Binding::Component_GetComponentFastPath_Signature,
         "VuruzEngine.Component::GetComponentFastPath(System.Type,System.IntPtr)"},
        {Binding::Component_GetComponentsForListInternal_Signature,
         "VuruzEngine.Component::GetComponentsForListInternal(System.Type,System.Object)"},
        {Binding::GameObject_GetComponentFastPath_Signature,
         "VuruzEngine.GameObject::GetComponentFastPath(System.Type,System.IntPtr)"},
        {Binding::GameObject_GetComponentsInternal_Signature,
         "VuruzEngine.GameObject::GetComponentsInternal(System.Type,System.Boolean,System.Boolean,System.Boolean,"
         "System.Boolean,System.Object)"},
        {Binding::GameObject_Internal_AddComponentWithType_Signature,
         "VuruzEngine.GameObject::Internal_AddComponentWithType(System.Type)"},
        {Binding::Object_Internal_CloneSingle_Signature,
         "VuruzEngine.Object::Internal_CloneSingle(VuruzEngine.Object)"},
        {Binding::Resources_Load_Signature, "VuruzEngine.Resources::Load(System.String,System.Type)"},
        {Binding::Resources_GetBuiltinResource_Signature,
         "VuruzEngine.Resources::GetBuiltinResource(System.Type,System.String)"},
    };
    for (const auto& row : rows)
    {
        // Compares the full text including the parameters, which the lookup by name below does not
        // see. A changed parameter type would be caught here alone.
        EXPECT_STREQ(row.expected, row.wrapper);
        // Registered under the text before the parameters, as every engine call is.
        const std::string name(row.expected, std::strchr(row.expected, '('));
        // For ParticleSystem::Play(System.Boolean) the name looked up is
        // VuruzEngine.ParticleSystem::Play. A non-null result shows that something is registered
        // under that name, not which function it is. Both checks are non-fatal, so one run reports
        // all rows.
        EXPECT_NE(nullptr, runtime_resolve_internal_call(name.c_str())) << name;
    }
}

// Stands in for an engine getter that fails halfway: it first fills the caller's structure with a
// nonzero pattern and then raises. If the wrapper swallowed the exception, it would have this
// half-written scene to return.
[[noreturn]] void RaiseFromTheEngine(ScriptingObject*, void* scene)
{
    std::memset(scene, 0xAB, sizeof(VuruzEngine_SceneManagement_Scene));
    RaiseCorlibException("System", "InvalidOperationException", "scene unavailable");
}

TEST_F(ModuleWrapperSignatureTest, AStructureGetterWhoseEngineSideThrowsReturnsNothing)
{
    // Lives in this test alone, so the slot is released again when the test ends.
    ScopedInternalCallSlot<Binding::GameObject_get_scene_Injected> getter{&RaiseFromTheEngine};
    auto* gameObject = NewRecordedEngineObject<VuruzEngine_GameObject>(VO2ROD_CLASS(VuruzEngine_GameObject));
    // Set to true only by the statement after the getter, so it stays false if the exception
    // leaves the getter as it should.
    bool returned = false;
    const RaisedException raised = RaisedBy(
        [&]
        {
            // The result is dropped on purpose: the test is about whether control comes back at
            // all.
            GameObject_get_scene(gameObject);
            returned = true;
        });
    EXPECT_FALSE(returned);
    // Class and message both match what was raised, so the wrapper neither wraps the exception nor
    // replaces it with one of its own.
    EXPECT_EQ("System.InvalidOperationException", raised.klass);
    EXPECT_EQ("scene unavailable", raised.message);
}
} // namespace
