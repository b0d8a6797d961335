// Writes the seed corpus of MeshStreamFuzzer into the folder given: the plain and the packed
// data-tool mesh as stored bytes, and each as the unpatched base.
#include "Runtime/Math/HalfConversion.h"
#include "Tests/Fuzz/FuzzTypeSystem.h"
#include "Tests/Fuzz/MeshStreamFuzzInput.h"
#include "Tests/Fuzz/SeedCorpus.h"

bool WriteSeeds(SeedCorpus& corpus)
{
    StartFuzzTypeSystem();
    InitializeFloatToHalfTable();
    corpus.Add("plain", {0}, MeshStreamFuzzBase(false));
    corpus.Add("packed", {0}, MeshStreamFuzzBase(true));
    corpus.Add("plain-base", {1, 0}, {});
    corpus.Add("packed-base", {1, 1}, {});
    return true;
}
