// Writes the seed corpus of AnimatorOverrideControllerFuzzer into the folder given: each base body (data-tool override
// controllers without and with clip pairs) as stored bytes, and unpatched through both readers.
#include "Tests/Fuzz/AnimatorOverrideControllerFuzzInput.h"
#include "Tests/Fuzz/BodySeeds.h"
#include "Tests/Fuzz/FuzzTypeSystem.h"

bool WriteSeeds(SeedCorpus& corpus)
{
    StartFuzzTypeSystem();
    AddBodySeeds(corpus, AnimatorOverrideControllerFuzzBases());
    return true;
}
