// Writes the seed corpus of TextureStreamFuzzer into the folder given: the data tool's texture of each
// class as stored bytes, and as the unpatched base.
#include <string>
#include "Tests/Fuzz/FuzzTypeSystem.h"
#include "Tests/Fuzz/SeedCorpus.h"
#include "Tests/Fuzz/TextureStreamFuzzInput.h"

bool WriteSeeds(SeedCorpus& corpus)
{
    StartFuzzTypeSystem();
    SetTextureStreamFuzzCaps();
    for (int index = 0; index < kTextureStreamFuzzClassCount; ++index)
    {
        const uint8_t bytes = static_cast<uint8_t>(index);
        const uint8_t base = static_cast<uint8_t>(index + kTextureStreamFuzzClassCount);
        corpus.Add("class" + std::to_string(index), {bytes}, TextureStreamFuzzBody(index));
        corpus.Add("class" + std::to_string(index) + "-base", {base, 0}, {});
    }
    return true;
}
