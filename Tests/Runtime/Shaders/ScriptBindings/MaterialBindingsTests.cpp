#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Export/InternalCallDeclarations.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/ScriptingBackend/ScriptingArrays.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/SerializedShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "Tests/Runtime/Utilities/LogRecordCollector.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

namespace
{
class MaterialBindingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        InstallInternalCallTable();
        ASSERT_TRUE(EnsureScriptingTestRuntime());
        SetGfxDevice(&m_Device);
    }
    void TearDown() override
    {
        for (Object* object : m_Made)
            DeleteObject(object);
        SetGfxDevice(nullptr);
    }

    // A parsed shader with one float property "_Glow" (default 0.5) and one plain pass.
    Shader& MakeShader(const char* name)
    {
        SerializedShader serialized;
        serialized.m_Name = name;
        SerializedProperty glow;
        glow.m_Name = "_Glow";
        glow.m_Type = SerializedProperty::kFloat;
        glow.m_DefValue[0] = 0.5f;
        serialized.m_PropInfo.m_Props.push_back(glow);
        SerializedPass pass;
        pass.m_State.m_Name = "P";
        SerializedSubProgram program;
        program.m_GpuProgramType = 24;
        pass.m_ProgramMask = (1u << SerializedPass::kStageVertex) | (1u << SerializedPass::kStageFragment);
        pass.progVertex.m_SubPrograms.push_back(program);
        pass.progFragment.m_SubPrograms.push_back(program);
        SerializedSubShader subShader;
        subShader.m_Passes.push_back(pass);
        serialized.m_SubShaders.push_back(subShader);
        Object* object = Produce(Shader::GetStaticType(), Shader::GetStaticType(), 0, kMemShader, kCreateObjectDefault);
        Shader& shader = *static_cast<Shader*>(object);
        shader.ResetFields();
        *shader.GetParsedFormForEditing() = serialized;
        shader.Parse();
        m_Made.push_back(&shader);
        return shader;
    }
    static ScriptingObjectPtr NewWrapper() { return scripting_object_new(VO2ROD_CLASS(VuruzEngine_Object)); }
    Material* Keep(ScriptingObjectPtr wrapper)
    {
        Material* material = static_cast<Material*>(GetCachedPtrFromScriptingWrapper(wrapper));
        if (material != nullptr)
            m_Made.insert(m_Made.begin(), material);
        return material;
    }
    static ScriptingArrayPtr Strings(const std::vector<const char*>& texts)
    {
        ScriptingArrayPtr array = scripting_array_new(VO2ROD_CLASS(System_String), sizeof(void*), texts.size());
        for (size_t i = 0; i < texts.size(); ++i)
            *GetScriptingArrayStringElementPtr(array, i) =
                texts[i] != nullptr ? scripting_string_new(texts[i]) : nullptr;
        return array;
    }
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
    LogRecordCollector log;
    Shader& shader = MakeShader("Glow");
    ScriptingObjectPtr wrapper = NewWrapper();
    InternalCalls::Material_CreateWithShader(wrapper, BindScriptingWrapper(NewWrapper(), &shader));
    Material* material = Keep(wrapper);
    ASSERT_NE(nullptr, material);
    EXPECT_EQ(&shader, material->GetShader());
    EXPECT_STREQ("Glow", material->GetName());

    ScriptingObjectPtr copyWrapper = NewWrapper();
    InternalCalls::Material_CreateWithMaterial(copyWrapper, wrapper);
    Material* copy = Keep(copyWrapper);
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(material, copy);
    EXPECT_EQ(&shader, copy->GetShader());

    EXPECT_EQ("System.NullReferenceException",
              RaisedBy([&] { InternalCalls::Material_CreateWithShader(NewWrapper(), nullptr); }).klass);
}

TEST_F(MaterialBindingsTest, AMaterialFromTextStillComesWithOneError)
{
    LogRecordCollector log;
    ScriptingObjectPtr wrapper = NewWrapper();
    InternalCalls::Material_CreateWithString(wrapper);
    Material* material = Keep(wrapper);
    ASSERT_NE(nullptr, material);
    EXPECT_EQ(Shader::GetDefault(), material->GetShader());
    size_t errors = 0;
    for (const LogRecordCollector::Entry& entry : log.Entries())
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
    InternalCalls::Material_SetShaderKeywords(wrapper, Strings({"_KEEP"}));
    LogRecordCollector log;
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
    InternalCalls::Material_SetShaderKeywords(wrapper, Strings({"_B_ON", nullptr, "_A_ON"}));
    EXPECT_EQ((std::vector<std::string>{"_A_ON", "_B_ON"}), Texts(InternalCalls::Material_GetShaderKeywords(wrapper)));
    InternalCalls::Material_SetShaderKeywords(wrapper, Strings({"_C_ON"}));
    EXPECT_EQ((std::vector<std::string>{"_C_ON"}), Texts(InternalCalls::Material_GetShaderKeywords(wrapper)));
    InternalCalls::Material_SetShaderKeywords(wrapper, nullptr);
    EXPECT_TRUE(Texts(InternalCalls::Material_GetShaderKeywords(wrapper)).empty());
}
