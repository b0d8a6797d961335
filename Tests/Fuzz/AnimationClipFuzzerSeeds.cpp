// Writes the seed corpus of AnimationClipFuzzer into the folder given: each base body (data-tool clips: plain,
// compressed, and the older layout with events) as stored bytes, and unpatched through both readers.
#include "Tests/Fuzz/AnimationClipFuzzInput.h"
#include "Tests/Fuzz/BodySeeds.h"
#include "Tests/Fuzz/FuzzTypeSystem.h"

bool WriteSeeds(SeedCorpus& corpus)
{
    StartFuzzTypeSystem();
    AddBodySeeds(corpus, AnimationClipFuzzBases());
    return true;
}
