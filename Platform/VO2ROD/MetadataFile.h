#pragma once
#include <cstdint>
#include <string>
#include <vector>

// "Metadata/global-metadata.dat": which compiled-in images make up the program, and a checksum of
// each image's class records so that a file from another build is refused. Little-endian:
//   4 bytes  signature "VO2M"
//   uint32   version (1)
//   uint32   image count
//   per image: uint32 name length, the name bytes (no terminator), uint32 class count, uint32 checksum
//   uint32   CRC-32 of every byte before it
// Nothing may follow.
class MetadataFile
{
public:
    struct ImageEntry
    {
        std::string name;
        uint32_t classCount;
        uint32_t checksum;
    };

    static constexpr uint32_t kVersion = 1;
    static const char kSignature[4];
    static const char* const kRelativePath; // inside the data folder

    // False with a reason for a missing, truncated or corrupt file.
    static bool Read(const std::string& path, std::vector<ImageEntry>& images, std::string& error);
    static std::vector<uint8_t> Serialize(const std::vector<ImageEntry>& images);
    static bool Write(const std::string& path, const std::vector<ImageEntry>& images);
    // The entries of the compiled-in images with the given file names, for tools and tests; an
    // unknown name is left out.
    static std::vector<ImageEntry> DescribeCompiledImages(const std::vector<std::string>& imageNames);
    // Every entry names a compiled-in image with the same class count and checksum.
    static bool Verify(const std::vector<ImageEntry>& images, std::string& error);
};
