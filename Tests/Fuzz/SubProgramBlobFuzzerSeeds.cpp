// Writes the seed corpus of SubProgramBlobFuzzer into the folder given: program blob entries from the
// data tool's blob writer (a bare one, one with keywords, bindings, constant buffers, structures and
// resources) and whole blobs that pack them.
#include <vector>
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fuzz/SeedCorpus.h"
#include "Tools/DataTool/Shaders/ShaderBlobWriter.h"

namespace
{
ShaderBlobEntryDescription FullEntry()
{
    using Entry = ShaderBlobEntryDescription;
    Entry entry;
    entry.programType = 9;
    entry.keywords = {"FUZZ_A", "FUZZ_B"};
    const char code[] = "void main() { gl_Position = vec4(0.0); }";
    entry.code.assign(code, code + sizeof(code) - 1);
    entry.sourceMask = 0x3;
    entry.bindings = {{0, 0}, {1, 3}};
    entry.blocks[0].parameters = {{"_Color", 0, 1, 4, false, 0, 0}, {"_Matrix", 0, 4, 4, true, 0, 16}};
    Entry::ConstantBufferBlock buffer;
    buffer.name = "UnityPerDraw";
    buffer.size = 96;
    buffer.parameters = {{"_Scale", 0, 1, 1, false, 0, 0}, {"_Weights", 0, 1, 4, false, 2, 16}};
    Entry::Structure light;
    light.name = "Light";
    light.index = 48;
    light.arraySize = 1;
    light.structSize = 32;
    light.members = {{"Light.color", 0, 1, 4, false, 0, 48}, {"Light.position", 0, 1, 4, false, 0, 64}};
    buffer.structures = {light};
    entry.blocks.push_back(buffer);
    entry.resources = {{"_MainTex", 1, 0, 2, 0}, {"_Data", 3, 1, 0, 0}};
    return entry;
}
} // namespace

bool WriteSeeds(SeedCorpus& corpus)
{
    RunStaticInitializers();
    const std::vector<uint8_t> bare = WriteShaderBlobEntry(ShaderBlobEntryDescription());
    const std::vector<uint8_t> full = WriteShaderBlobEntry(FullEntry());
    corpus.Add("entry-bare", bare);
    corpus.Add("entry-full", full);
    corpus.Add("blob-one", PackShaderBlob({full}));
    corpus.Add("blob-two", PackShaderBlob({bare, full}));
    return true;
}
