// Writes the seed corpus of AudioSourceFuzzer into the folder given: the data tool's audio source of
// each stored version, read as its bytes through its tree and unpatched, and the newest as the
// current stored bytes.
#include <string>
#include "Tests/Fuzz/AudioSourceFuzzInput.h"
#include "Tests/Fuzz/FuzzTypeSystem.h"
#include "Tests/Fuzz/SeedCorpus.h"

bool WriteSeeds(SeedCorpus& corpus)
{
    StartFuzzTypeSystem();
    const std::vector<ObjectBody>& bodies = AudioSourceFuzzBodies();
    corpus.Add("current", {0}, bodies.back().bytes);
    for (uint8_t mode = 1; mode <= bodies.size(); ++mode)
    {
        const std::string name = "version-tree-" + std::to_string(mode);
        corpus.Add(name + "-bytes", {static_cast<uint8_t>(mode | 4)}, bodies[mode - 1].bytes);
        corpus.Add(name + "-unpatched", {mode}, {});
    }
    return true;
}
