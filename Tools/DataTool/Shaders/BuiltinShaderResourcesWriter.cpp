#include "Tools/DataTool/Shaders/BuiltinShaderResourcesWriter.h"
#include "Tools/DataTool/SerializedFileWriter.h"
#include "Tools/DataTool/Shaders/ShaderBlobWriter.h"

namespace
{
// The rows of the engine's built-in resource table.
const int64_t kErrorShaderLocalID = 17;
const int64_t kClearShaderLocalID = 68;
const int kClearPassCount = 8;

SerializedPass PlainPass(const char* name, int32_t programType)
{
    SerializedPass pass;
    pass.m_State.m_Name = name;
    pass.m_State.zTest.val = 4.0f;
    pass.m_State.zWrite.val = 1.0f;
    pass.m_State.culling.val = 2.0f;
    pass.m_State.zClip.val = 1.0f;
    pass.m_State.stencilReadMask.val = 255.0f;
    pass.m_State.stencilWriteMask.val = 255.0f;
    pass.m_State.stencilOp.comp.val = 8.0f;
    pass.m_State.stencilOpFront.comp.val = 8.0f;
    pass.m_State.stencilOpBack.comp.val = 8.0f;
    SerializedSubProgram program;
    program.m_GpuProgramType = programType;
    pass.m_ProgramMask = (1u << SerializedPass::kStageVertex) | (1u << SerializedPass::kStageFragment);
    pass.progVertex.m_SubPrograms.push_back(program);
    pass.progFragment.m_SubPrograms.push_back(program);
    return pass;
}
} // namespace

void MakeBuiltinShaders(BuiltinShaderResources& shaders, int32_t programType)
{
    SerializedShader error;
    error.m_Name = "Hidden/InternalErrorShader";
    SerializedSubShader errorSubShader;
    errorSubShader.m_Passes.push_back(PlainPass("", programType));
    error.m_SubShaders.push_back(errorSubShader);
    shaders.errorShader.m_Name = "Hidden/InternalErrorShader";
    *shaders.errorShader.m_ParsedForm = error;

    SerializedShader clear;
    clear.m_Name = "Hidden/InternalClear";
    SerializedSubShader clearSubShader;
    for (int i = 0; i < kClearPassCount; ++i)
    {
        SerializedPass pass = PlainPass("", programType);
        // Colour on or off, depth on or off, stencil on or off: the eight clear combinations.
        pass.m_State.rtBlend[0].colMask.val = (i & 1) != 0 ? 15.0f : 0.0f;
        pass.m_State.zWrite.val = (i & 2) != 0 ? 1.0f : 0.0f;
        pass.m_State.zTest.val = 8.0f;
        pass.m_State.culling.val = 0.0f;
        if ((i & 4) != 0)
        {
            pass.m_State.stencilOp.comp.val = 8.0f;
            pass.m_State.stencilOp.pass.val = 2.0f;
        }
        clearSubShader.m_Passes.push_back(pass);
    }
    clear.m_SubShaders.push_back(clearSubShader);
    shaders.clearShader.m_Name = "Hidden/InternalClear";
    *shaders.clearShader.m_ParsedForm = clear;
}

bool AddBuiltinShaderResources(SerializedFileWriter& writer, BuiltinShaderResources& shaders, std::string* error)
{
    return AddShaderObject(writer, kErrorShaderLocalID, shaders.errorShader, error) &&
           AddShaderObject(writer, kClearShaderLocalID, shaders.clearShader, error);
}

bool WriteBuiltinShaderResources(const std::string& path, BuiltinShaderResources& shaders, std::string* error)
{
    SerializedFileWriter writer;
    return AddBuiltinShaderResources(writer, shaders, error) && writer.WriteFile(path, error);
}
