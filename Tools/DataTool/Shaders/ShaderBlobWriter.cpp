/*
 * Encodes shader programs into the binary blobs a shader object stores. WriteShaderBlobEntry lays
 * out one program variant, PackShaderBlob joins the variants behind a table of offsets, and
 * AddShaderPlatformBlob compresses the result and appends it to the shader's per-platform tables.
 * Those steps run in that order, and AddShaderObject comes last, since it serializes the shader
 * with whatever its tables hold by then.
 */
#include "Tools/DataTool/Shaders/ShaderBlobWriter.h"
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionFactory.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ICompressor.h"
#include "Tools/DataTool/SerializedFileWriter.h"

namespace
{
// LZ4 blocks, read back with the decompressor of kind 3.
const int32_t kShaderBlobCompressor = 2;
const int32_t kShaderClassID = 48;

class EntryBytes
{
public:
    // Low byte first whatever the host's byte order: 0x01020304 is stored as 04 03 02 01.
    void Word(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    // The stored length is the unpadded one. Five bytes take 4 + 5 + 3 = 12: the length, the data
    // and three zeros. Padding is measured on the whole buffer, which works because each write
    // leaves its size a multiple of four.
    void Bytes(const void* data, size_t length)
    {
        Word(static_cast<uint32_t>(length));
        const uint8_t* begin = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), begin, begin + length);
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
    }
    void String(const std::string& text) { Bytes(text.data(), text.size()); }
    void Parameter(const ShaderBlobEntryDescription::Parameter& p)
    {
        String(p.name);
        Word(p.type);
        Word(p.rows);
        Word(p.columns);
        Word(p.matrix ? 1 : 0);
        Word(p.arraySize);
        Word(p.index);
    }

    std::vector<uint8_t> bytes;
};
} // namespace

// The fields carry no tags, so their order is the format, and the reader can find a field only if
// everything before it has the expected size. The version written first decides which optional
// parts follow.
std::vector<uint8_t> WriteShaderBlobEntry(const ShaderBlobEntryDescription& entry)
{
    EntryBytes out;
    out.Word(entry.version);
    out.Word(entry.programType);
    for (int i = 0; i < 4; ++i)
        out.Word(0);
    out.Word(static_cast<uint32_t>(entry.keywords.size()));
    for (const std::string& keyword : entry.keywords)
        out.String(keyword);
    out.Bytes(entry.code.data(), entry.code.size());
    out.Word(entry.sourceMask);
    out.Word(static_cast<uint32_t>(entry.bindings.size()));
    for (const auto& binding : entry.bindings)
    {
        out.Word(binding.first);
        out.Word(binding.second);
    }
    out.Word(static_cast<uint32_t>(entry.blocks.size()));
    for (const auto& block : entry.blocks)
    {
        out.String(block.name);
        out.Word(block.size);
        out.Word(static_cast<uint32_t>(block.parameters.size()));
        for (const auto& parameter : block.parameters)
            out.Parameter(parameter);
        // Up to and including this version a block ends after its parameters, without even a
        // structure count. The description's default version is newer, so it writes one.
        if (entry.version <= 201703279u)
            continue;
        out.Word(static_cast<uint32_t>(block.structures.size()));
        for (const auto& structure : block.structures)
        {
            out.String(structure.name);
            out.Word(structure.index);
            out.Word(structure.arraySize);
            out.Word(structure.structSize);
            out.Word(static_cast<uint32_t>(structure.members.size()));
            for (const auto& member : structure.members)
                out.Parameter(member);
        }
    }
    out.Word(static_cast<uint32_t>(entry.resources.size()));
    for (const auto& resource : entry.resources)
    {
        out.String(resource.name);
        out.Word(resource.kind);
        out.Word(resource.index);
        out.Word(resource.extra);
        // The flags word exists only for kind 0 in newer versions; writing it for other kinds
        // would shift the entries that follow.
        if (entry.version > 201708219u && resource.kind == 0)
            out.Word(resource.flags);
    }
    return out.bytes;
}

std::vector<uint8_t> PackShaderBlob(const std::vector<std::vector<uint8_t>>& entries)
{
    EntryBytes out;
    out.Word(static_cast<uint32_t>(entries.size()));
    // Offsets count from the blob's start, so the first entry begins right after the table. Two
    // entries of 12 and 20 bytes get the offsets 4 + 8 * 2 = 20 and 20 + 12 = 32.
    uint32_t offset = static_cast<uint32_t>(4 + 8 * entries.size());
    for (const std::vector<uint8_t>& entry : entries)
    {
        out.Word(offset);
        out.Word(static_cast<uint32_t>(entry.size()));
        offset += static_cast<uint32_t>(entry.size());
    }
    for (const std::vector<uint8_t>& entry : entries)
        out.bytes.insert(out.bytes.end(), entry.begin(), entry.end());
    return out.bytes;
}

bool AddShaderPlatformBlob(ShaderBlobTables& tables, uint32_t platform, const std::vector<uint8_t>& blob)
{
    ICompressor* compressor = CreateCompressor(kShaderBlobCompressor, kMemTempAlloc);
    if (compressor == nullptr)
        return false;
    const size_t bound = compressor->GetMaxCompressedSize(blob.size());
    std::vector<uint8_t> compressed;
    if (bound != 0)
        compressed.resize(bound);
    // Goes in as the buffer's capacity and is used afterwards as the compressed length.
    size_t size = compressed.size();
    const bool ok = bound != 0 && compressor->Compress(blob.data(), blob.size(), compressed.data(), size, 1);
    // Released before the result is checked, so that failure frees it too.
    VZ_DELETE(compressor, kMemTempAlloc);
    if (!ok)
        return false;
    // The tables are touched only after compression succeeded, so a failure leaves them as they
    // were. The four lists run in parallel, one element per platform, and the offset is taken
    // before the append: after a first blob of 100 compressed bytes the second starts at 100.
    tables.platforms.push_back(platform);
    tables.offsets.push_back(static_cast<uint32_t>(tables.compressedBlob.size()));
    tables.compressedLengths.push_back(static_cast<uint32_t>(size));
    tables.decompressedLengths.push_back(static_cast<uint32_t>(blob.size()));
    tables.compressedBlob.insert(tables.compressedBlob.end(), compressed.begin(), compressed.begin() + size);
    return true;
}

bool AddShaderObject(SerializedFileWriter& writer, int64_t localID, SerializedShaderObject& shader, std::string* error)
{
    return writer.AddObject(localID, kShaderClassID, MakeObjectBody(shader, "Shader"), error);
}
