// Writes the seed corpus of ArchiveBlockFuzzer into the folder given: for every kind of block, raw
// stored bytes with their true size and plain data for the fuzzer to encode, in each archive layout.
#include <string>
#include "Tests/Fuzz/ArchiveBlockFuzzInput.h"
#include "Tests/Fuzz/SeedCorpus.h"

namespace
{
const char* KindName(int32_t kind)
{
    switch (kind)
    {
    case kCompressionLzma:
        return "lzma";
    case kCompressionLz4:
        return "lz4";
    case kCompressionLz4HC:
        return "lz4hc";
    default:
        return "stored";
    }
}
} // namespace

bool WriteSeeds(SeedCorpus& corpus)
{
    // Small enough to mutate quickly, long enough for matches and for more than one LZ4 sequence.
    const std::string plain = MakeCompressibleData(600, 3) + MakeRandomData(40, 5) + MakeCompressibleData(200, 9);
    for (int32_t kind = kCompressionNone; kind <= kCompressionLz4HC; ++kind)
    {
        for (bool streamed : {false, true})
        {
            const std::string base = std::string(KindName(kind)) + (streamed ? "-streamed" : "");
            // Raw: one block, its stored bytes as the encoder wrote them and its true size.
            const std::string stored = EncodeTestBlock(plain, kind);
            corpus.Add(base + "-raw", MakeArchiveFuzzInput(MakeArchiveFuzzLayout(kind, streamed, false, 1,
                                                                                 kFuzzContainerInfoAfterHeader),
                                                           uint32_t(plain.size()), stored));
            // Encoded by the fuzzer, in three blocks, with the block info in each place.
            for (ArchiveFuzzContainer container :
                 {kFuzzContainerInfoAfterHeader, kFuzzContainerInfoAtEnd, kFuzzContainerAtOffset})
                corpus.Add(base + "-encoded-" + std::to_string(int(container)),
                           MakeArchiveFuzzInput(MakeArchiveFuzzLayout(kind, streamed, true, 3, container), 0, plain));
        }
    }
    // The legacy single streams: "VuruzWeb" over LZMA and "VuruzRaw".
    corpus.Add(
        "web-encoded",
        MakeArchiveFuzzInput(MakeArchiveFuzzLayout(kCompressionLzma, true, true, 1, kFuzzContainerLegacy), 0, plain));
    corpus.Add(
        "raw-encoded",
        MakeArchiveFuzzInput(MakeArchiveFuzzLayout(kCompressionNone, true, true, 1, kFuzzContainerLegacy), 0, plain));
    const std::string legacyPlain = LegacyFuzzPayload(plain);
    corpus.Add("web-raw",
               MakeArchiveFuzzInput(MakeArchiveFuzzLayout(kCompressionLzma, true, false, 1, kFuzzContainerLegacy),
                                    uint32_t(legacyPlain.size()), EncodeLzmaForTest(legacyPlain)));
    return true;
}
