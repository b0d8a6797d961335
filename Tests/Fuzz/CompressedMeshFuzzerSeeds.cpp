// Writes the seed corpus of CompressedMeshFuzzer into the folder given: the packed form of the
// fuzzer's skinned mesh as stored bytes, and as the unpatched base.
#include "Runtime/Math/HalfConversion.h"
#include "Tests/Fuzz/CompressedMeshFuzzInput.h"
#include "Tests/Fuzz/FuzzTypeSystem.h"
#include "Tests/Fuzz/SeedCorpus.h"

bool WriteSeeds(SeedCorpus& corpus)
{
    StartFuzzTypeSystem();
    InitializeFloatToHalfTable();
    corpus.Add("packed", {0}, CompressedMeshFuzzBase());
    corpus.Add("base", {1}, {});
    return true;
}
