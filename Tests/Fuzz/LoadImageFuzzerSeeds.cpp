// Writes the seed corpus of LoadImageFuzzer into the folder given: the fuzzer's PNG and JPEG as
// file bytes, and each as the uncut, unpatched base.
#include <cstdint>
#include <vector>
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fuzz/LoadImageFuzzInput.h"
#include "Tests/Fuzz/SeedCorpus.h"

namespace
{
// The base of the mode, cut to its whole length.
void AddBase(SeedCorpus& corpus, const char* name, uint8_t mode, size_t length)
{
    corpus.Add(name, {mode, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)}, {});
}
} // namespace

bool WriteSeeds(SeedCorpus& corpus)
{
    RunStaticInitializers();
    const std::vector<uint8_t> png = LoadImageFuzzBase(false);
    const std::vector<uint8_t> jpeg = LoadImageFuzzBase(true);
    corpus.Add("png", {0}, png);
    corpus.Add("jpeg", {0}, jpeg);
    AddBase(corpus, "png-base", 1, png.size());
    AddBase(corpus, "jpeg-base", 2, jpeg.size());
    return true;
}
