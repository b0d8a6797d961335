// Writes the seed corpus of AnimatorFuzzer into the folder given: each base body (data-tool Animators of class version
// 3 and 2) as stored bytes, and unpatched through both readers.
#include "Tests/Fuzz/AnimatorFuzzInput.h"
#include "Tests/Fuzz/BodySeeds.h"
#include "Tests/Fuzz/FuzzTypeSystem.h"

bool WriteSeeds(SeedCorpus& corpus)
{
    StartFuzzTypeSystem();
    AddBodySeeds(corpus, AnimatorFuzzBases());
    return true;
}
