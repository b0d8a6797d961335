#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include "Tests/Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveReaderTestSupport.h"
#include "Tests/Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveTestSupport.h"

// Builders for the older layouts the readers still accept.

// "VuruzRaw"/"VuruzWeb" header of the given version; H is the header's own length.
inline std::string LegacyStreamHeader(const std::string& signature, uint32_t version, uint32_t levelsBefore,
                                      const std::vector<std::pair<uint32_t, uint32_t>>& levels, uint32_t completeSize)
{
    auto build = [&](uint32_t headerSize) {
        ArchiveBytes bytes;
        bytes.Text(signature).U32(version).Text("5.x.x").Text("10.42.113f1");
        if (version >= 4)
            bytes.Zeros(16).U32(0xDEADBEEF);
        bytes.U32(1000).U32(headerSize).U32(levelsBefore).U32(uint32_t(levels.size()));
        for (const auto& level : levels)
            bytes.U32(level.first).U32(level.second);
        if (version >= 2)
            bytes.U32(completeSize);
        if (version >= 3)
            bytes.U32(0);
        return bytes.Str();
    };
    return build(uint32_t(build(0).size()));
}

// A stream payload: a two-entry directory, then the content it describes ("level0" is its first 100
// bytes, "level0.resS" the rest).
inline std::string WebPayload(const std::string& content)
{
    // Fixed-width fields: the directory's size does not depend on the offsets in it.
    const size_t directorySize =
        ArchiveBytes().U32(2).Text("level0").U32(0).U32(0).Text("level0.resS").U32(0).U32(0).Size();
    return ArchiveBytes()
               .U32(2)
               .Text("level0")
               .U32(uint32_t(directorySize))
               .U32(100)
               .Text("level0.resS")
               .U32(uint32_t(directorySize + 100))
               .U32(uint32_t(content.size() - 100))
               .Str() +
           content;
}

// A "VuruzWeb" stream archive: its directory sits at the start of the LZMA stream, which carries
// an 8-byte size after its 5 property bytes.
inline std::string BuildWebArchive(const std::string& payload)
{
    std::string stream = EncodeLzmaForTest(payload);
    stream.insert(5, ArchiveBytes().U64(payload.size()).Str());
    return LegacyStreamHeader("VuruzWeb", 4, 1, {{uint32_t(stream.size()), uint32_t(payload.size())}},
                              uint32_t(stream.size()) + 1000) +
           stream;
}

// A "VuruzRaw" archive: the payload stored as it is after the header.
inline std::string BuildRawArchive(const std::string& payload, uint32_t version = 3)
{
    const std::vector<std::pair<uint32_t, uint32_t>> levels = {{uint32_t(payload.size()), uint32_t(payload.size())}};
    const size_t headerSize = LegacyStreamHeader("VuruzRaw", version, 1, levels, 0).size();
    return LegacyStreamHeader("VuruzRaw", version, 1, levels, uint32_t(headerSize + payload.size())) + payload;
}

// One "VuruzArchive" block position; a block spans from one position to the next.
struct LegacyBlockPosition
{
    uint64_t uncompressed;
    uint64_t stored;
    uint32_t kind;
    uint32_t streamed;
};

// "VuruzArchive": signature, the header position, the header, then at header + D the data offset, the
// directory and the block positions. A data offset of 0 puts the stored data right after them.
inline std::string BuildLegacyArchive(uint32_t version, const std::vector<LegacyBlockPosition>& positions,
                                      const std::vector<TestArchiveNode>& nodes, uint32_t dataOffset = 0,
                                      const std::string& storedData = std::string())
{
    const uint64_t headerPosition = 13 + 8;
    ArchiveBytes header;
    header.U32(version).Text("5.x.x").Text("10.42.113f1").Zeros(16).U32(1).U32(2);
    const uint32_t directoryOffset = uint32_t(header.Size() + 4);
    header.U32(directoryOffset);
    auto layout = [&](uint32_t offset) {
        ArchiveBytes bytes;
        bytes.U32(offset).U32(uint32_t(nodes.size()));
        for (const TestArchiveNode& node : nodes)
            bytes.Node(node.offset, node.size, node.flags, node.path);
        bytes.U32(uint32_t(positions.size() - 1));
        for (const LegacyBlockPosition& position : positions)
            bytes.U64(position.uncompressed);
        for (const LegacyBlockPosition& position : positions)
            bytes.U64(position.stored).U32(position.kind).U32(position.streamed);
        return bytes.Str();
    };
    const std::string prefix = ArchiveBytes().Text("VuruzArchive").U64(headerPosition).Str() + header.Str();
    if (dataOffset == 0)
        dataOffset = uint32_t(prefix.size() + layout(0).size());
    const std::string body = prefix + layout(dataOffset);
    if (storedData.empty())
        return body;
    return body + std::string(dataOffset > body.size() ? dataOffset - body.size() : 0, '\0') + storedData;
}
