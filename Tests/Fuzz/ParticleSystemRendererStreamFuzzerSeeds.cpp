// Writes the seed corpus of ParticleSystemRendererStreamFuzzer into the folder given: the default
// list, a custom list through every stream kind, a list past 45 ids and one with invalid ids.
#include <vector>
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSystemVertexStream.h"
#include "Tests/Fuzz/SeedCorpus.h"

bool WriteSeeds(SeedCorpus& corpus)
{
    corpus.Add("billboard", {0},
               {ParticleSystemVertexStream::kPosition, ParticleSystemVertexStream::kNormal,
                ParticleSystemVertexStream::kColor, ParticleSystemVertexStream::kUV, ParticleSystemVertexStream::kEnd});
    std::vector<uint8_t> every;
    for (uint8_t id = 0; id < ParticleSystemVertexStream::kEnd; ++id)
        every.push_back(id);
    corpus.Add("every-kind-custom", {16 | 1}, every);
    std::vector<uint8_t> long_(120, ParticleSystemVertexStream::kCenter);
    corpus.Add("long-mesh", {8 | 16}, long_);
    corpus.Add("invalid", {16}, {ParticleSystemVertexStream::kPosition, 50, 255, ParticleSystemVertexStream::kUV2, 46});
    return true;
}
