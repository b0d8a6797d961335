/*
 * Builds small shaders in code, so that tests need no shader asset. Passes and properties first go
 * into a SerializedShader; the functions that return a Shader all end in MakeParsedTestShader,
 * which copies that form into a new object and parses it. MakeEmptyGpuProgram supplies a program
 * object without looking at any code.
 */
#include "Tests/Fixtures/Shaders/TestShaders.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/Shaders/SerializedShader.h"
#include "Runtime/Shaders/Shader.h"

SerializedPass MakePlainTestPass(const char* name)
{
    SerializedPass pass;
    pass.m_State.m_Name = name;
    SerializedSubProgram program;
    program.m_GpuProgramType = 24;
    // One bit for each stage that gets a sub-program below; a stage added there needs its bit
    // here.
    pass.m_ProgramMask = (1u << SerializedPass::kStageVertex) | (1u << SerializedPass::kStageFragment);
    pass.progVertex.m_SubPrograms.push_back(program);
    pass.progFragment.m_SubPrograms.push_back(program);
    return pass;
}

Shader& MakePlainTestShader(const char* name, int passCount)
{
    SerializedShader serialized;
    serialized.m_Name = name;
    SerializedSubShader subShader;
    // Every pass has the same name, so tests tell them apart by index; a passCount of 0 leaves the
    // sub-shader without passes.
    for (int i = 0; i < passCount; ++i)
        subShader.m_Passes.push_back(MakePlainTestPass("P"));
    serialized.m_SubShaders.push_back(subShader);
    return MakeParsedTestShader(serialized);
}

// The form's name is left unset; MakePropertyTestShader fills it in before parsing.
SerializedShader MakePropertyTestShaderForm(const std::vector<TestShaderProperty>& properties)
{
    SerializedShader serialized;
    for (const TestShaderProperty& source : properties)
    {
        SerializedProperty property;
        property.m_Name = source.name;
        property.m_Type = source.type;
        // All four components are stored whatever the type, so a property with a single value uses
        // x and the caller still sets the rest.
        property.m_DefValue[0] = source.x;
        property.m_DefValue[1] = source.y;
        property.m_DefValue[2] = source.z;
        property.m_DefValue[3] = source.w;
        if (source.type == SerializedProperty::kTexture)
        {
            property.m_DefTexture.m_DefaultName = "white";
            property.m_DefTexture.m_TexDim = 2;
        }
        serialized.m_PropInfo.m_Props.push_back(property);
    }
    SerializedSubShader subShader;
    subShader.m_Passes.push_back(MakePlainTestPass("P"));
    serialized.m_SubShaders.push_back(subShader);
    return serialized;
}

Shader& MakePropertyTestShader(const char* name, const std::vector<TestShaderProperty>& properties)
{
    SerializedShader serialized = MakePropertyTestShaderForm(properties);
    serialized.m_Name = name;
    return MakeParsedTestShader(serialized);
}

// The form is copied, so the caller may change or drop it afterwards. The reference carries no
// ownership: the shader lives until it is deleted as an object, for instance by DeleteAllObjects.
Shader& MakeParsedTestShader(const SerializedShader& serialized)
{
    Object* object = Produce(Shader::GetStaticType(), Shader::GetStaticType(), 0, kMemShader, kCreateObjectDefault);
    Shader& shader = *static_cast<Shader*>(object);
    shader.ResetFields();
    *shader.GetParsedFormForEditing() = serialized;
    // Parses the form assigned above, so it has to come after the copy.
    shader.Parse();
    return shader;
}

// Each call returns a new program that nothing here keeps; output stays as the caller passed it.
GpuProgram* MakeEmptyGpuProgram(int32_t, const dynamic_array<uint8_t>&, CreateGpuProgramOutput&)
{
    return new GpuProgram();
}
