// Writes the seed corpus of MetalProgramBlobFuzzer into the folder given: vertex program blobs in the
// layout with the header and in the older one without it.
#include "Tests/Fuzz/SeedCorpus.h"
#include "Tests/Runtime/GfxDevice/metal/MetalBlobTestSupport.h"

namespace
{
const char* const kVertexSource =
    "#include <metal_stdlib>\nusing namespace metal;\n"
    "struct Out { float4 position [[position]]; };\n"
    "vertex Out vmain(uint id [[vertex_id]]) { Out o; o.position = float4(0); return o; }\n";
} // namespace

bool WriteSeeds(SeedCorpus& corpus)
{
    corpus.Add("header", HeaderBlob("vmain", kVertexSource));
    corpus.Add("headerless", HeaderlessBlob("vmain", kVertexSource));
    corpus.Add("header-other-entry", HeaderBlob("other", kVertexSource));
    return true;
}
