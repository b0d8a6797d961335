// Writes the seed corpus of AudioMixerConstantFuzzer into the folder given: a mixer with groups,
// every effect kind, snapshots with transitions and exposed names; the smallest valid one; and a
// truncated one.
#include <string>
#include <vector>
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fuzz/SeedCorpus.h"
#include "Tools/DataTool/Audio/AudioMixerWriter.h"

namespace
{
// Two mixer descriptions in JSON are parsed, turned into stored streams and added as seeds, the
// third seed being cut from the first. In this one the volume, pitch, level and parameter numbers
// are slots in a snapshot's values; both snapshots list six, so slots run from 0 to 5 and a new
// slot needs a value in each. The names "Snapshot" and "Volume" are ones the fuzzer looks up.
const char* const kFull = R"({
  "groups": [{"name": "Master", "volume": 0, "pitch": 1},
             {"name": "Music", "parent": 0, "volume": 2, "pitch": 1, "solo": true},
             {"name": "Voice", "parent": 0, "volume": 3, "pitch": 1, "mute": true}],
  "effects": [{"type": -3, "group": 2, "sendTarget": 1, "wetMixLevel": 4},
              {"type": -5, "group": 1, "parameters": [5, 5, 5, 5, 5, 5, 5]},
              {"type": -4, "group": 0},
              {"type": -2, "group": 0},
              {"type": 2, "group": 1, "wetMixLevel": 4, "parameters": [5]},
              {"type": 1000, "group": 2}],
  "sideChainBuffers": 2,
  "snapshots": [{"name": "Snapshot", "values": [0, 1, 0, -6, 0, 0.5]},
                {"name": "Quiet", "values": [-80, 1, -20, -20, -80, 0.1], "transitions": [[0, 3], [2, 5]]}],
  "plugins": ["Echo"],
  "exposed": [{"name": "Volume", "parameter": 0}, {"name": "Send", "parameter": 4}]
})";
// The single group uses slots 0 and 1, hence two values. Nothing is exposed, so the fuzzer's
// look-up of "Volume" has no match here.
const char* const kSmallest = R"({"groups": [{"name": "Master", "volume": 0, "pitch": 1}],
  "snapshots": [{"name": "Snapshot", "values": [0, 1]}]})";
} // namespace

bool WriteSeeds(SeedCorpus& corpus)
{
    RunStaticInitializers();
    MixerDescription full, smallest;
    std::string error;
    // Both descriptions are parsed before any seed is added, so a parse failure leaves the corpus
    // untouched.
    if (!ReadMixerDescription(kFull, full, error) || !ReadMixerDescription(kSmallest, smallest, error))
        return false;
    const std::vector<uint8_t> fullBytes = WriteMixerConstantStream(full);
    corpus.Add("full", fullBytes);
    corpus.Add("smallest", WriteMixerConstantStream(smallest));
    // Keeps the first half, rounded down: 101 bytes would give 50.
    corpus.Add("truncated", std::vector<uint8_t>(fullBytes.begin(), fullBytes.begin() + fullBytes.size() / 2));
    return true;
}
