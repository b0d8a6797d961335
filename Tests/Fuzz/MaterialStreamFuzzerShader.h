#pragma once
#include "Runtime/Shaders/SerializedShader.h"
#include "Runtime/Shaders/Shader.h"

// The shader the fuzzed materials build against: the first object made, so its instance ID is the
// same in the fuzzer and in the program that writes the seeds. A float, a colour and a texture.
inline Shader* MakeMaterialFuzzerShader()
{
    SerializedShader serialized;
    serialized.m_Name = "Fuzz/Material";
    const char* names[] = {"_FuzzFloat", "_FuzzColor", "_FuzzTex"};
    const int32_t types[] = {SerializedProperty::kFloat, SerializedProperty::kColor, SerializedProperty::kTexture};
    for (int i = 0; i < 3; ++i)
    {
        SerializedProperty property;
        property.m_Name = names[i];
        property.m_Type = types[i];
        property.m_DefValue[0] = 0.5f;
        property.m_DefTexture.m_TexDim = 2;
        serialized.m_PropInfo.m_Props.push_back(property);
    }
    SerializedPass pass;
    SerializedSubProgram program;
    program.m_GpuProgramType = 24;
    pass.m_ProgramMask = (1u << SerializedPass::kStageVertex) | (1u << SerializedPass::kStageFragment);
    pass.progVertex.m_SubPrograms.push_back(program);
    pass.progFragment.m_SubPrograms.push_back(program);
    pass.m_State.zTest.name.Init("_FuzzFloat");
    SerializedSubShader subShader;
    subShader.m_Passes.push_back(pass);
    serialized.m_SubShaders.push_back(subShader);
    Shader* shader = static_cast<Shader*>(
        Produce(Shader::GetStaticType(), Shader::GetStaticType(), 0, kMemShader, kCreateObjectDefault));
    shader->ResetFields();
    *shader->GetParsedFormForEditing() = serialized;
    shader->Parse();
    shader->UpdateShadowCasterPass();
    return shader;
}
