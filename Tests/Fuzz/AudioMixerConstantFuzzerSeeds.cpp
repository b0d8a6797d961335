// Writes the seed corpus of AudioMixerConstantFuzzer into the folder given: a mixer with groups,
// every effect kind, snapshots with transitions and exposed names; the smallest valid one; and a
// truncated one.
#include <sys/stat.h>
#include <fstream>
#include <string>
#include <vector>
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tools/DataTool/Audio/AudioMixerWriter.h"

namespace
{
void MakeFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0755);
    ::mkdir(path.c_str(), 0755);
}

void Write(const std::string& folder, const char* name, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(folder + "/" + name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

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
const char* const kSmallest = R"({"groups": [{"name": "Master", "volume": 0, "pitch": 1}],
  "snapshots": [{"name": "Snapshot", "values": [0, 1]}]})";
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 1;
    RunStaticInitializers();
    const std::string folder = argv[1];
    MakeFolders(folder);
    MixerDescription full, smallest;
    std::string error;
    if (!ReadMixerDescription(kFull, full, error) || !ReadMixerDescription(kSmallest, smallest, error))
        return 2;
    const std::vector<uint8_t> fullBytes = WriteMixerConstantStream(full);
    Write(folder, "full", fullBytes);
    Write(folder, "smallest", WriteMixerConstantStream(smallest));
    Write(folder, "truncated", std::vector<uint8_t>(fullBytes.begin(), fullBytes.begin() + fullBytes.size() / 2));
    return 0;
}
