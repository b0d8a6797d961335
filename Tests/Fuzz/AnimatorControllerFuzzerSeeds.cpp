// Writes the seed corpus of AnimatorControllerFuzzer into the folder given: each base body (data-tool controllers with
// one layer and with a second synchronised one) as stored bytes, and unpatched through both readers.
#include "Tests/Fuzz/AnimatorControllerFuzzInput.h"
#include "Tests/Fuzz/BodySeeds.h"
#include "Tests/Fuzz/FuzzTypeSystem.h"

bool WriteSeeds(SeedCorpus& corpus)
{
    StartFuzzTypeSystem();
    AddBodySeeds(corpus, AnimatorControllerFuzzBases());
    return true;
}
