// Writes the seed corpus of ShaderStreamFuzzer into the folder given: stored shaders with a pass,
// tags, parameters and blobs for the four platforms, each behind the renderer byte.
#include <vector>
#include "Runtime/Shaders/SerializedShaderObject.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fuzz/SeedCorpus.h"
#include "Tools/DataTool/SerializedFileWriter.h"
#include "Tools/DataTool/Shaders/ShaderBlobWriter.h"

// Fills one shader, writes it once and saves those bytes behind three different renderer bytes,
// then adds a shader left at its defaults. The parts are built from the inside out: program, pass,
// sub-shader, shader.
bool WriteSeeds(SeedCorpus& corpus)
{
    RunStaticInitializers();
    SerializedShaderObject shader;
    shader.m_Name = "Seed/Shader";
    shader.m_ParsedForm->m_Name = "Seed/Shader";
    SerializedProperty property;
    property.m_Name = "_Color";
    property.m_DefValue[0] = 1.0f;
    shader.m_ParsedForm->m_PropInfo.m_Props.push_back(property);
    SerializedSubShader subShader;
    SerializedPass pass;
    // One bit for each stage that is given a program below; the mask and the two program lists
    // should change together.
    pass.m_ProgramMask = (1u << SerializedPass::kStageVertex) | (1u << SerializedPass::kStageFragment);
    // Tag names and values are both stored as ids, so each string goes through ShaderTagNameToID.
    pass.m_Tags.tags[ShaderTagNameToID("LIGHTMODE")] = ShaderTagNameToID("FORWARDBASE");
    SerializedSubProgram program;
    program.m_BlobIndex = 0;
    program.AddVectorParam("_Color", 0, 0, 0, 4);
    program.AddConstantBuffer("CB", 64);
    program.AddStructParam("Light", 0, 1, 16);
    program.AddVectorParam("Light.color", 0, 0, 0, 4);
    program.AddTextureParam("_MainTex", 0, 0, false, 2);
    program.m_Channels.Bind(0, 13);
    program.m_KeywordSet.Enable(1);
    // push_back copies, so the program must be complete here; later changes to it would reach
    // neither stage. The same holds for the pass and the sub-shader below.
    pass.progVertex.m_SubPrograms.push_back(program);
    pass.progFragment.m_SubPrograms.push_back(program);
    subShader.m_Passes.push_back(pass);
    shader.m_ParsedForm->m_SubShaders.push_back(subShader);
    const std::vector<uint8_t> blob = {2, 0, 0, 0, 20, 0, 0, 0, 4, 0, 0, 0, 24, 0, 0, 0, 2, 0, 0, 0, 1, 2, 3, 4, 5, 6};
    // Each platform gets the same blob. A failure returns before any seed has been saved.
    for (uint32_t platform : {5u, 9u, 14u, 15u})
        if (!AddShaderPlatformBlob(shader.m_Tables, platform, blob))
            return false;
    const std::vector<uint8_t> bytes = WrittenBytes(shader, kNoTransferInstructionFlags);
    // These three seeds differ only in their first byte. The fuzzer takes it modulo 24, so values
    // below 24, such as 16, select that renderer number unchanged.
    corpus.Add("metal", {16}, bytes);
    corpus.Add("gles3", {11}, bytes);
    corpus.Add("none", {4}, bytes);
    SerializedShaderObject empty;
    corpus.Add("empty", {8}, WrittenBytes(empty, kNoTransferInstructionFlags));
    return true;
}
