// Writes the seed corpus of MetalComputeBlobFuzzer into the folder given: compute kernel blobs with
// one- and two-dimensional thread groups.
#include "Tests/Fuzz/SeedCorpus.h"
#include "Tests/Runtime/GfxDevice/metal/MetalBlobTestSupport.h"

namespace
{
const char* const kKernelSource = "#include <metal_stdlib>\nusing namespace metal;\n"
                                  "kernel void computeMain(device float* data [[buffer(0)]],\n"
                                  "                        uint id [[thread_position_in_grid]]) { data[id] *= 2; }\n";
} // namespace

bool WriteSeeds(SeedCorpus& corpus)
{
    corpus.Add("linear", ComputeBlob(kKernelSource, 64, 1, 1));
    corpus.Add("square", ComputeBlob(kKernelSource, 8, 8, 1));
    return true;
}
