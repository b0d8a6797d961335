// Writes the seed corpus of ParticleSystemStreamFuzzer into the folder given: the data-tool system as
// stored bytes for both reads, and the unpatched base for both.
#include "Tests/Fuzz/FuzzTypeSystem.h"
#include "Tests/Fuzz/ParticleSystemStreamFuzzInput.h"
#include "Tests/Fuzz/SeedCorpus.h"

bool WriteSeeds(SeedCorpus& corpus)
{
    StartFuzzTypeSystem();
    corpus.Add("binary", {0}, ParticleSystemStreamFuzzBase().bytes);
    corpus.Add("converting", {1}, ParticleSystemStreamFuzzBase().bytes);
    corpus.Add("binary-base", {2}, {});
    corpus.Add("converting-base", {3}, {});
    return true;
}
