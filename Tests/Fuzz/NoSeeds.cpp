// The seed writer of a target that starts from nothing: libFuzzer makes its inputs from the empty one.
#include "Tests/Fuzz/SeedCorpus.h"

bool WriteSeeds(SeedCorpus&)
{
    return true;
}
