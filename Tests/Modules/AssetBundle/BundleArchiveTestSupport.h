#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

// One node of a test archive: its bytes follow the previous node's in the data stream.
struct TestArchiveNode
{
    std::string path;
    uint32_t flags;
    std::string bytes;
};

// The bytes of a "VuruzFS" archive written by the engine's own archive writer into folder:
// compression is a CompressionType (LZMA and LZ4HC blocks are encoded directly, in 64 KiB chunks).
std::string MakeTestArchive(const std::string& folder, const std::vector<TestArchiveNode>& nodes,
                            int32_t compression);
// CRC-32 as zlib computes it.
uint32_t TestCrc32(const std::string& bytes);
// The data stream of the nodes, as the archive's CRC covers it.
std::string TestArchiveData(const std::vector<TestArchiveNode>& nodes);
// The names in a folder of the disk, without "." and ".."; none when it is missing.
std::set<std::string> FolderNames(const std::string& path);
