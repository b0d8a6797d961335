// Writes the seed corpus of ArchiveBlockFuzzer into the folder given: for every kind of block, raw
// stored bytes with their true size and plain data for the fuzzer to encode, in each archive layout.
#include <sys/stat.h>
#include <cstdio>
#include <fstream>
#include <string>
#include "Tests/Fuzz/ArchiveBlockFuzzInput.h"

namespace
{
// The folder and the ones it lies in, as far as they are missing.
void MakeFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0755);
    ::mkdir(path.c_str(), 0755);
}

bool WriteSeed(const std::string& folder, const std::string& name, const std::string& input)
{
    std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
    out << input;
    return bool(out);
}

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

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 1;
    }
    const std::string folder = argv[1];
    MakeFolders(folder);

    // Small enough to mutate quickly, long enough for matches and for more than one LZ4 sequence.
    const std::string plain = MakeCompressibleData(600, 3) + MakeRandomData(40, 5) + MakeCompressibleData(200, 9);
    bool ok = true;
    for (int32_t kind = kCompressionNone; kind <= kCompressionLz4HC; ++kind)
    {
        for (bool streamed : {false, true})
        {
            const std::string base = std::string(KindName(kind)) + (streamed ? "-streamed" : "");
            // Raw: one block, its stored bytes as the encoder wrote them and its true size.
            const std::string stored = EncodeTestBlock(plain, kind);
            ok &= WriteSeed(folder, base + "-raw",
                            MakeArchiveFuzzInput(MakeArchiveFuzzLayout(kind, streamed, false, 1,
                                                                       kFuzzContainerInfoAfterHeader),
                                                 uint32_t(plain.size()), stored));
            // Encoded by the fuzzer, in three blocks, with the block info in each place.
            for (ArchiveFuzzContainer container :
                 {kFuzzContainerInfoAfterHeader, kFuzzContainerInfoAtEnd, kFuzzContainerAtOffset})
                ok &= WriteSeed(folder, base + "-encoded-" + std::to_string(int(container)),
                                MakeArchiveFuzzInput(MakeArchiveFuzzLayout(kind, streamed, true, 3, container), 0,
                                                     plain));
        }
    }
    // The legacy single streams: "VuruzWeb" over LZMA and "VuruzRaw".
    ok &= WriteSeed(folder, "web-encoded",
                    MakeArchiveFuzzInput(MakeArchiveFuzzLayout(kCompressionLzma, true, true, 1, kFuzzContainerLegacy),
                                         0, plain));
    ok &= WriteSeed(folder, "raw-encoded",
                    MakeArchiveFuzzInput(MakeArchiveFuzzLayout(kCompressionNone, true, true, 1, kFuzzContainerLegacy),
                                         0, plain));
    const std::string legacyPlain = LegacyFuzzPayload(plain);
    ok &= WriteSeed(folder, "web-raw",
                    MakeArchiveFuzzInput(MakeArchiveFuzzLayout(kCompressionLzma, true, false, 1, kFuzzContainerLegacy),
                                         uint32_t(legacyPlain.size()), EncodeLzmaForTest(legacyPlain)));
    if (!ok)
    {
        std::fprintf(stderr, "error: cannot write the seeds into '%s'\n", folder.c_str());
        return 1;
    }
    return 0;
}
