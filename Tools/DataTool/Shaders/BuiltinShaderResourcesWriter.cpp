#include "Tools/DataTool/Shaders/BuiltinShaderResourcesWriter.h"
#include "Tools/DataTool/SerializedFileWriter.h"
#include "Tools/DataTool/Shaders/ShaderBlobWriter.h"
#include "Tools/DataTool/Shaders/ShaderJsonReader.h"

namespace
{
// The rows of the engine's built-in resource table.
const int64_t kErrorShaderLocalID = 17;
const int64_t kClearShaderLocalID = 68;
const int kClearPassCount = 8;

// Texture times vertex colour, doubled: callers pass half colours so that white reaches 1.
const char kGUITextureGLSL[] = R"(#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
in lowp vec4 in_COLOR0;
in highp vec2 in_TEXCOORD0;
uniform highp mat4 vuruz_ObjectToWorld;
uniform highp mat4 vuruz_MatrixVP;
out lowp vec4 vs_COLOR0;
out highp vec2 vs_TEXCOORD0;
void main()
{
    gl_Position = vuruz_MatrixVP * (vuruz_ObjectToWorld * vec4(in_POSITION0.xyz, 1.0));
    vs_COLOR0 = in_COLOR0;
    vs_TEXCOORD0 = in_TEXCOORD0;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform lowp sampler2D _MainTex;
in lowp vec4 vs_COLOR0;
in highp vec2 vs_TEXCOORD0;
out vec4 SV_Target0;
void main()
{
    SV_Target0 = 2.0 * vs_COLOR0 * texture(_MainTex, vs_TEXCOORD0);
}
#endif
)";

// Alpha-blended over what is there, no depth test or writes, both faces.
const char kGUITextureShaderJson[] = R"({
  "name": "Hidden/Internal-GUITexture",
  "properties": [{"name": "_MainTex", "type": "texture", "texture": "white"}],
  "subShaders": [{
    "passes": [{
      "state": {"zTest": 8, "zWrite": 0, "culling": 0, "srcBlend": 5, "destBlend": 10},
      "programs": {"vertex": [{"file": "Internal-GUITexture.glsl"}], "fragment": [{"file": "Internal-GUITexture.glsl"}]}
    }]
  }],
  "platforms": [5, 9]
})";

bool LoadGUITextureProgram(const std::string&, std::vector<uint8_t>& bytes)
{
    bytes.assign(kGUITextureGLSL, kGUITextureGLSL + sizeof(kGUITextureGLSL) - 1);
    return true;
}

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

const char* const kBuiltinGUITextureShaderName = "Hidden/Internal-GUITexture";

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

    // The description and its program are constants: reading them cannot fail.
    std::string message;
    ReadShaderJson(kGUITextureShaderJson, &LoadGUITextureProgram, shaders.guiTextureShader, message);
}

bool AddBuiltinShaderResources(SerializedFileWriter& writer, BuiltinShaderResources& shaders, std::string* error)
{
    return AddShaderObject(writer, kErrorShaderLocalID, shaders.errorShader, error) &&
           AddShaderObject(writer, kClearShaderLocalID, shaders.clearShader, error) &&
           AddShaderObject(writer, kBuiltinGUITextureShaderLocalID, shaders.guiTextureShader, error);
}

bool WriteBuiltinShaderResources(const std::string& path, BuiltinShaderResources& shaders, std::string* error)
{
    SerializedFileWriter writer;
    return AddBuiltinShaderResources(writer, shaders, error) && writer.WriteFile(path, error);
}
