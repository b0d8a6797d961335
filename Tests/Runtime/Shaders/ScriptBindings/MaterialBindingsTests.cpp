/*
 * Drives the material and property block calls the way scripts do, then compares the results with
 * the native Material, Shader and ShaderPropertySheet objects. A test usually binds a shader to
 * one managed wrapper, creates a material into another, and passes that second wrapper to each
 * later call. Objects handed to the fixture's list are deleted in TearDown, materials ahead of the
 * shaders they use. Errors reach scripts in two ways, as a raised exception or as a log line with
 * a default result, and the tests pin down which one applies.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/ScriptingBackend/ScriptingArrays.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/SerializedShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Fixtures/Shaders/TestShaders.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

namespace
{
class MaterialBindingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        InstallInternalCallTable();
        // A fatal failure here makes gtest skip the test body but still run TearDown, which then
        // finds an empty list.
        ASSERT_TRUE(EnsureScriptingTestRuntime());
        SetGfxDevice(&m_Device);
    }
    void TearDown() override
    {
        // Objects go while the device is still set, so any clean-up that needs a device finds one.
        for (Object* object : m_Made)
            DeleteObject(object);
        SetGfxDevice(nullptr);
    }

    // A parsed shader with one float property "_Glow" (default 0.5) and one plain pass.
    Shader& MakeShader(const char* name)
    {
        Shader& shader = MakePropertyTestShader(name, {{"_Glow", SerializedProperty::kFloat, 0.5f, 0, 0, 0}});
        m_Made.push_back(&shader);
        return shader;
    }
    static ScriptingObjectPtr NewWrapper() { return scripting_object_new(VO2ROD_CLASS(VuruzEngine_Object)); }
    // Takes over the native material that a creation call bound to the wrapper. An unbound wrapper
    // gives null and adds nothing to the list, so callers assert on the result before using it.
    Material* Keep(ScriptingObjectPtr wrapper)
    {
        Material* material = static_cast<Material*>(GetCachedPtrFromScriptingWrapper(wrapper));
        if (material != nullptr)
            m_Made.insert(m_Made.begin(), material);
        return material;
    }
    // Builds a managed string array whose elements are references, hence the pointer-sized
    // element. A null text becomes a null element rather than an empty string, so tests can pass
    // the gaps a script array may contain.
    static ScriptingArrayPtr Strings(const std::vector<const char*>& texts)
    {
        ScriptingArrayPtr array = scripting_array_new(VO2ROD_CLASS(System_String), sizeof(void*), texts.size());
        for (size_t i = 0; i < texts.size(); ++i)
            *GetScriptingArrayStringElementPtr(array, i) =
                texts[i] != nullptr ? scripting_string_new(texts[i]) : nullptr;
        return array;
    }
    // Turns a managed string array into sorted native strings, so comparisons do not depend on the
    // order in which keywords are stored. A null array gives an empty list, the same as an array
    // of length zero.
    static std::vector<std::string> Texts(ScriptingArrayPtr array)
    {
        std::vector<std::string> texts;
        for (uint32_t i = 0; array != nullptr && i < scripting_array_length_u32(array); ++i)
            texts.push_back(ScriptingStringToCppString(*GetScriptingArrayStringElementPtr(array, i)).c_str());
        std::sort(texts.begin(), texts.end());
        return texts;
    }

    RecordingGfxDevice m_Device;
    std::vector<Object*> m_Made;
};
} // namespace

TEST_F(MaterialBindingsTest, ScriptsCreateMaterialsFromShadersAndCopies)
{
    TestLogRecorder log;
    Shader& shader = MakeShader("Glow");
    ScriptingObjectPtr wrapper = NewWrapper();
    // Creation fills an existing managed object: the first argument receives the new material and
    // the second only supplies the shader.
    InternalCalls::Material_CreateWithShader(wrapper, BindScriptingWrapper(NewWrapper(), &shader));
    Material* material = Keep(wrapper);
    ASSERT_NE(nullptr, material);
    EXPECT_EQ(&shader, material->GetShader());
    // The new material takes its name from the shader.
    EXPECT_STREQ("Glow", material->GetName());

    ScriptingObjectPtr copyWrapper = NewWrapper();
    InternalCalls::Material_CreateWithMaterial(copyWrapper, wrapper);
    Material* copy = Keep(copyWrapper);
    ASSERT_NE(nullptr, copy);
    // The copy must be an object of its own that shares only the shader, since both materials are
    // deleted separately.
    EXPECT_NE(material, copy);
    EXPECT_EQ(&shader, copy->GetShader());

    // A missing shader or source is an argument error and leaves the new wrapper unbound.
    ScriptingObjectPtr unbound = NewWrapper();
    const RaisedException noShader = RaisedBy([&] { InternalCalls::Material_CreateWithShader(unbound, nullptr); });
    EXPECT_EQ("System.ArgumentNullException", noShader.klass);
    EXPECT_EQ("shader", noShader.parameter);
    // A destroyed shader's wrapper has its native pointer cleared, as a fresh one has.
    EXPECT_EQ("shader", RaisedBy([&] { InternalCalls::Material_CreateWithShader(unbound, NewWrapper()); }).parameter);
    const RaisedException noSource = RaisedBy([&] { InternalCalls::Material_CreateWithMaterial(unbound, nullptr); });
    EXPECT_EQ("System.ArgumentNullException", noSource.klass);
    EXPECT_EQ("source", noSource.parameter);
    // The same wrapper went through all three failed calls, so this one check covers them all.
    EXPECT_EQ(nullptr, GetCachedPtrFromScriptingWrapper(unbound));
}

TEST_F(MaterialBindingsTest, AMaterialFromTextStillComesWithOneError)
{
    TestLogRecorder log;
    ScriptingObjectPtr wrapper = NewWrapper();
    InternalCalls::Material_CreateWithString(wrapper);
    Material* material = Keep(wrapper);
    ASSERT_NE(nullptr, material);
    // Even though the call reports an error, the script ends up with a usable material on the
    // default shader instead of an unbound wrapper.
    EXPECT_EQ(Shader::GetDefault(), material->GetShader());
    size_t errors = 0;
    // Only the exact message is counted, so unrelated lines logged while the default shader is
    // fetched do not upset the result.
    for (const TestLogRecorder::Entry& entry : log.Entries())
        errors += entry.message == "Trying to create a material from string - this is no longer supported." ? 1 : 0;
    EXPECT_EQ(1u, errors);
}

TEST_F(MaterialBindingsTest, CopyingFromNullChangesNothing)
{
    Shader& shader = MakeShader("Glow");
    ScriptingObjectPtr wrapper = NewWrapper();
    InternalCalls::Material_CreateWithShader(wrapper, BindScriptingWrapper(NewWrapper(), &shader));
    Material* material = Keep(wrapper);
    ASSERT_NE(nullptr, material);
    // The keyword is a witness: if the copy from null cleared or replaced the material's state, it
    // would be gone at the end.
    InternalCalls::Material_SetShaderKeywords(wrapper, Strings({"_KEEP"}));
    // Recording starts after the set-up calls, so the one entry can only come from the copy.
    TestLogRecorder log;
    InternalCalls::Material_CopyPropertiesFromMaterial(wrapper, nullptr);
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("Trying to copy properties from null material.", log.Entries()[0].message);
    EXPECT_EQ((std::vector<std::string>{"_KEEP"}), Texts(InternalCalls::Material_GetShaderKeywords(wrapper)));
}

TEST_F(MaterialBindingsTest, KeywordListsMakeTheSetExactly)
{
    Shader& shader = MakeShader("Glow");
    ScriptingObjectPtr wrapper = NewWrapper();
    InternalCalls::Material_CreateWithShader(wrapper, BindScriptingWrapper(NewWrapper(), &shader));
    ASSERT_NE(nullptr, Keep(wrapper));
    // The null element is skipped without ending the list: "_A_ON" comes after it and must still
    // be set.
    InternalCalls::Material_SetShaderKeywords(wrapper, Strings({"_B_ON", nullptr, "_A_ON"}));
    EXPECT_EQ((std::vector<std::string>{"_A_ON", "_B_ON"}), Texts(InternalCalls::Material_GetShaderKeywords(wrapper)));
    // Setting a list replaces the earlier one instead of adding to it, so "_A_ON" and "_B_ON" must
    // both disappear.
    InternalCalls::Material_SetShaderKeywords(wrapper, Strings({"_C_ON"}));
    EXPECT_EQ((std::vector<std::string>{"_C_ON"}), Texts(InternalCalls::Material_GetShaderKeywords(wrapper)));
    // A null array counts as an empty list and clears the keywords without raising an exception.
    InternalCalls::Material_SetShaderKeywords(wrapper, nullptr);
    EXPECT_TRUE(Texts(InternalCalls::Material_GetShaderKeywords(wrapper)).empty());
}

TEST_F(MaterialBindingsTest, ScriptsReadAndWritePropertiesKeywordsAndSettings)
{
    Shader& shader = MakeShader("Glow");
    ScriptingObjectPtr wrapper = NewWrapper();
    InternalCalls::Material_CreateWithShader(wrapper, BindScriptingWrapper(NewWrapper(), &shader));
    Material* material = Keep(wrapper);
    ASSERT_NE(nullptr, material);
    const int32_t glow = InternalCalls::Shader_PropertyToID(scripting_string_new("_Glow"));
    // "_Tint" is not declared by the test shader, yet a colour stored under it must read back
    // unchanged.
    const int32_t tint = InternalCalls::Shader_PropertyToID(scripting_string_new("_Tint"));
    const int32_t missing = InternalCalls::Shader_PropertyToID(scripting_string_new("_Missing"));

    EXPECT_TRUE(InternalCalls::Material_HasProperty(wrapper, glow));
    EXPECT_FALSE(InternalCalls::Material_HasProperty(wrapper, missing));
    // Nothing has been set on the material yet, so this is the default that came from the shader.
    EXPECT_EQ(0.5f, InternalCalls::Material_GetFloatImpl(wrapper, glow));
    InternalCalls::Material_SetFloatImpl(wrapper, glow, 2.25f);
    EXPECT_EQ(2.25f, InternalCalls::Material_GetFloatImpl(wrapper, glow));

    // Structures travel in the managed layout: four floats for a colour, x, y for a vector.
    float color[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    InternalCalls::Material_SetColorImpl_Injected(wrapper, tint, color);
    float read[4] = {};
    InternalCalls::Material_GetColorImpl_Injected(wrapper, tint, read);
    // The bytes are compared, so the colour must come back without conversion or rounding.
    EXPECT_EQ(0, std::memcmp(color, read, sizeof(color)));

    // A missing property is an error line and the default value, never an exception.
    {
        // The recorder lives in its own scope so that it sees just this one read.
        TestLogRecorder log;
        EXPECT_EQ(0.0f, InternalCalls::Material_GetFloatImpl(wrapper, missing));
        ASSERT_EQ(1u, log.Entries().size());
        EXPECT_EQ("Material doesn't have a float or range property '_Missing'", log.Entries()[0].message);
    }

    InternalCalls::Material_EnableKeyword(wrapper, scripting_string_new("_GLOW_ON"));
    EXPECT_EQ((std::vector<std::string>{"_GLOW_ON"}), Texts(InternalCalls::Material_GetShaderKeywords(wrapper)));
    InternalCalls::Material_DisableKeyword(wrapper, scripting_string_new("_GLOW_ON"));
    // Disabling a null keyword must do nothing, not even raise an exception.
    InternalCalls::Material_DisableKeyword(wrapper, nullptr);
    EXPECT_TRUE(Texts(InternalCalls::Material_GetShaderKeywords(wrapper)).empty());

    InternalCalls::Material_set_renderQueue(wrapper, 3100);
    EXPECT_EQ(3100, material->GetCustomRenderQueue());
    EXPECT_EQ(1, InternalCalls::Material_get_passCount(wrapper));
    // The getter returns a managed object, so the shader is compared through the native pointer
    // stored in it.
    EXPECT_EQ(&shader, GetCachedPtrFromScriptingWrapper(InternalCalls::Material_get_shader(wrapper)));

    // The two bindings report a null self differently. Material calls raise
    // NullReferenceException, while property block calls raise ArgumentNullException and name the
    // self parameter.
    EXPECT_EQ("System.NullReferenceException",
              RaisedBy([&] { InternalCalls::Material_SetFloatImpl(nullptr, glow, 1.0f); }).klass);
    const RaisedException raised =
        RaisedBy([&] { InternalCalls::MaterialPropertyBlock_SetFloatImpl(nullptr, glow, 1.0f); });
    EXPECT_EQ("System.ArgumentNullException", raised.klass);
    EXPECT_EQ("_vuruz_self", raised.parameter);

    // A block's managed object holds the native sheet in its first field.
    const intptr_t block = InternalCalls::MaterialPropertyBlock_CreateImpl();
    // Imitates the managed block with a plain structure: two pointer-sized header fields, then the
    // native handle. The order of the fields matters, because the binding reads the handle from
    // the place straight after the header.
    struct BlockObject
    {
        void* header[2] = {};
        intptr_t native = 0;
    } managedBlock;
    managedBlock.native = block;
    InternalCalls::MaterialPropertyBlock_SetFloatImpl(reinterpret_cast<ScriptingObjectPtr>(&managedBlock), glow, 4.0f);
    const ShaderPropertySheet& sheet = *reinterpret_cast<ShaderPropertySheet*>(block);
    // The value is looked up in the sheet itself, not through a getter binding, which proves the
    // call reached the native block. A negative index would mean the property was never added.
    const int index = sheet.FindPropertyIndex(FastPropertyName("_Glow"), kSheetFloat);
    ASSERT_GE(index, 0);
    EXPECT_EQ(4.0f, sheet.GetFloat(index));
    // This test created the block and holds its reference, so it has to give it up; the fixture
    // list only takes engine objects.
    InternalCalls::MaterialPropertyBlock_DestroyImpl(block);
}

TEST_F(MaterialBindingsTest, TextureScaleAndOffsetAreSetApartAndReadTogether)
{
    Shader& shader = MakeShader("Glow");
    ScriptingObjectPtr wrapper = NewWrapper();
    InternalCalls::Material_CreateWithShader(wrapper, BindScriptingWrapper(NewWrapper(), &shader));
    ASSERT_NE(nullptr, Keep(wrapper));
    const int32_t mainTex = InternalCalls::Shader_PropertyToID(scripting_string_new("_MainTex"));
    // A null texture is a valid value and reads back as null. Scale and offset are then stored for
    // a property with no texture assigned.
    InternalCalls::Material_SetTextureImpl(wrapper, mainTex, nullptr);
    EXPECT_EQ(nullptr, InternalCalls::Material_GetTextureImpl(wrapper, mainTex));
    float scale[2] = {2.0f, 3.0f};
    float offset[2] = {0.25f, -0.5f};
    InternalCalls::Material_SetTextureScaleImpl_Injected(wrapper, mainTex, scale);
    // Scale and offset are written by separate calls, so setting the offset must leave the scale
    // alone. The four values differ from one another, which would expose swapped or overwritten
    // parts.
    InternalCalls::Material_SetTextureOffsetImpl_Injected(wrapper, mainTex, offset);
    float both[4] = {};
    // The combined result holds scale x, y first and offset x, y after it, here 2, 3, 0.25, -0.5.
    InternalCalls::Material_GetTextureScaleAndOffsetImpl_Injected(wrapper, mainTex, both);
    EXPECT_EQ(2.0f, both[0]);
    EXPECT_EQ(3.0f, both[1]);
    EXPECT_EQ(0.25f, both[2]);
    EXPECT_EQ(-0.5f, both[3]);
}
