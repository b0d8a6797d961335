// Writes the seed corpus of ControllerConstantFuzzer into the folder given: a controller with every
// record kind in each read mode, an empty one, and a truncated one.
#include <vector>
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fuzz/ControllerConstantFuzzInput.h"
#include "Tests/Fuzz/SeedCorpus.h"
#include "Tools/DataTool/SerializedFileWriter.h"

bool WriteSeeds(SeedCorpus& corpus)
{
    RunStaticInitializers();
    animcore::memory::ChainedAllocator allocator;
    const std::vector<uint8_t> full = WrittenBytes(*BuildSeedController(allocator), kNoTransferInstructionFlags);
    animcore::ControllerConstant empty;
    const std::vector<uint8_t> none = WrittenBytes(empty, kNoTransferInstructionFlags);
    const std::vector<uint8_t> half(full.begin(), full.begin() + full.size() / 2);
    corpus.Add("binary", {0}, full);
    corpus.Add("converting", {kControllerFuzzConverting}, full);
    corpus.Add("old-names", {kControllerFuzzConverting | kControllerFuzzOldTree}, full);
    corpus.Add("empty", {0}, none);
    corpus.Add("truncated", {kControllerFuzzConverting}, half);
    return true;
}
