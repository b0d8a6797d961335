// Writes the seed corpus of ArchiveHeaderFuzzer into the folder given: "VuruzFS" archives written
// by the engine's archive writer with the block info first (LZ4 blocks) and at the end (stored), an
// LZMA archive, the legacy "VuruzWeb" and "VuruzRaw" streams, and a block info and a legacy
// directory on their own.
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageCreator.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tests/Fuzz/ArchiveBlockFuzzInput.h"
#include "Tests/Fuzz/SeedCorpus.h"

namespace
{
bool WriteArchive(SeedCorpus& corpus, const char* name, int32_t mode, int32_t kind, const std::string& data)
{
    ArchiveStorageCreator creator;
    uint32_t checksum = 0;
    return creator.Begin(corpus.PathOf(name).c_str(), mode) && creator.BeginBlock(false, kind, 5, 512) &&
           creator.AddData(data.data(), data.size()) &&
           creator.AddNode("CAB-seed", kArchiveNodeSerializedFile, 0, 700) &&
           creator.AddNode("CAB-seed.resS", 0, 700, data.size() - 700) && creator.Finalize(checksum);
}
} // namespace

bool WriteSeeds(SeedCorpus& corpus)
{
    RunStaticInitializers();
    if (GetFileSystemPointer() == nullptr)
        CreateFileSystem(kMemFile);
    const std::string data = MakeCompressibleData(1200, 3) + MakeRandomData(100, 5);
    if (!WriteArchive(corpus, "lz4-info-first", kArchiveCreatorBlockInfoFirst, kCompressionLz4, data) ||
        !WriteArchive(corpus, "stored-info-at-end", kArchiveCreatorBlockInfoAtEnd, kCompressionNone, data))
        return false;
    const std::vector<TestArchiveNode> nodes = ThreeNodesOver(data.size());
    corpus.Add("lzma", BuildTestArchive(data, {kCompressionLzma, false, 0}, nodes));
    const std::string legacy = LegacyFuzzPayload(data);
    corpus.Add("legacy-web", BuildFuzzLegacyArchive(true, EncodeLzmaForTest(legacy), uint32_t(legacy.size())));
    corpus.Add("legacy-raw", BuildFuzzLegacyArchive(false, legacy, uint32_t(legacy.size())));
    const std::vector<ArchiveStorageBlock> blocks = {{uint32_t(data.size()), uint32_t(data.size()), 0}};
    corpus.Add("block-info", BuildTestBlockInfo(blocks, nodes));
    corpus.Add("legacy-directory", legacy);
    return true;
}
