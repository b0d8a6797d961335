// Writes the seed corpus of GIDataFileFuzzer: each kind as the data tool writes it, whole and in
// its broken forms, behind the byte that names the kind.
#include <string>
#include "Tests/Fuzz/GIDataFileFuzzInput.h"
#include "Tests/Fuzz/SeedCorpus.h"
#include "Tools/DataTool/Lighting/GIDataFileWriter.h"

bool WriteSeeds(SeedCorpus& corpus)
{
    GISystemDescription system;
    system.hash = GIFuzzHash();
    system.outputWidth = 4;
    system.outputHeight = 4;
    GIProbeSetDescription probes;
    probes.hash = GIFuzzHash();
    for (int kind = 0; kind < kGIFileKindCount; ++kind)
    {
        const GIFileKind fileKind = GIFileKind(kind);
        const bool probeKind = fileKind == kGIFileProbeSetCore || fileKind == kGIFileProbePositions;
        const std::vector<uint8_t> bytes =
            probeKind ? MakeGIProbeSetFile(probes, fileKind) : MakeGISystemFile(system, fileKind);
        const std::string name = GetGIFileExtension(fileKind);
        corpus.Add(name, {uint8_t(kind)}, bytes);
        for (GICorruption corruption : {kGICorruptWrongMagic, kGICorruptTruncated, kGICorruptOversizedBlock})
            corpus.Add(name + "-broken" + std::to_string(int(corruption)), {uint8_t(kind)},
                       CorruptGIFile(bytes, fileKind, corruption));
    }
    corpus.Add("rgb-extra", {uint8_t(kGIFileRGBX)},
               EncodeGIRGBX(1, 1, 0, 0, {1, 2, 3, 4}, {{{'X', 'T', 'R', 'A'}, {9, 9}}}));
    return corpus.IsWhole();
}
