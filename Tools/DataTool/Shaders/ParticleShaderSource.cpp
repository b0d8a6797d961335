/*
 * Builds the particle shader from two embedded texts, a JSON description and one GLSL program that
 * holds both stages. MakeParticleShader passes the description to the JSON reader along with a
 * loader that supplies the program from memory, so no file is read.
 */
#include "Tools/DataTool/Shaders/ParticleShaderSource.h"
#include "Tools/DataTool/Shaders/ShaderJsonReader.h"

const char* const kParticleShaderName = "Vuruz/Particles Unlit";
const char* const kParticleMaterialName = "Particles Unlit";
const char* const kParticleTextureName = "Default-Particle";

namespace
{
// The vertices come in world space (the draws set an identity object matrix).
const char kParticleGLSL[] = R"(#version 300 es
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
uniform lowp vec4 _TintColor;
in lowp vec4 vs_COLOR0;
in highp vec2 vs_TEXCOORD0;
out vec4 SV_Target0;
void main()
{
    SV_Target0 = texture(_MainTex, vs_TEXCOORD0) * vs_COLOR0 * _TintColor;
}
#endif
)";

// The shader name is spelled out again here and has to match kParticleShaderName.
const char kParticleShaderJson[] = R"({"name": "Vuruz/Particles Unlit",
  "properties": [{"name": "_MainTex", "type": "texture", "texture": "white"},
                 {"name": "_TintColor", "type": "color", "default": [1, 1, 1, 1]}],
  "subShaders": [{"tags": {"Queue": "Transparent", "RenderType": "Transparent", "IgnoreProjector": "True"},
    "passes": [{"state": {"zWrite": 0, "srcBlend": 5, "destBlend": 10, "culling": 0},
      "programs": {"vertex": [{"file": "particles"}], "fragment": [{"file": "particles"}]}}]}],
  "platforms": [5, 9]})";
} // namespace

const char* ParticleShaderProgram()
{
    return kParticleGLSL;
}

bool MakeParticleShader(SerializedShaderObject& shader, std::string& error)
{
    // The requested name is ignored, so "particles" in the description is a mere label, though the
    // reader rejects an empty one.
    const auto load = [](const std::string&, std::vector<uint8_t>& bytes) {
        // sizeof counts the literal's terminating zero; the - 1 keeps that byte out of the
        // program's code.
        bytes.assign(kParticleGLSL, kParticleGLSL + sizeof(kParticleGLSL) - 1);
        return true;
    };
    return ReadShaderJson(kParticleShaderJson, load, shader, error);
}
