#include "Platform/VO2ROD/MetadataFile.h"
#include <cstdio>
#include <cstring>
#include "Platform/VO2ROD/ClassRegistry.h"
#include "Platform/VO2ROD/ScriptingImage.h"
#include "Runtime/Utilities/CRC32.h"

const char MetadataFile::kSignature[4] = {'V', 'O', '2', 'M'};
const char* const MetadataFile::kRelativePath = "Metadata/global-metadata.dat";

namespace
{
void PutWord(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

class Reader
{
public:
    Reader(const std::vector<uint8_t>& bytes, size_t end) : m_Bytes(bytes), m_End(end) {}
    bool Word(uint32_t& value)
    {
        if (m_End - m_Position < 4)
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(m_Bytes[m_Position + i]) << (8 * i);
        m_Position += 4;
        return true;
    }
    bool Text(uint32_t length, std::string& text)
    {
        if (m_End - m_Position < length)
            return false;
        text.assign(reinterpret_cast<const char*>(m_Bytes.data() + m_Position), length);
        m_Position += length;
        return true;
    }
    size_t Position() const { return m_Position; }

private:
    const std::vector<uint8_t>& m_Bytes;
    size_t m_End;
    size_t m_Position = 0;
};
} // namespace

std::vector<uint8_t> MetadataFile::Serialize(const std::vector<ImageEntry>& images)
{
    std::vector<uint8_t> bytes(kSignature, kSignature + 4);
    PutWord(bytes, kVersion);
    PutWord(bytes, static_cast<uint32_t>(images.size()));
    for (const ImageEntry& image : images)
    {
        PutWord(bytes, static_cast<uint32_t>(image.name.size()));
        bytes.insert(bytes.end(), image.name.begin(), image.name.end());
        PutWord(bytes, image.classCount);
        PutWord(bytes, image.checksum);
    }
    PutWord(bytes, Crc32End(Crc32Raw(Crc32Begin(), bytes.data(), bytes.size())));
    return bytes;
}

bool MetadataFile::Write(const std::string& path, const std::vector<ImageEntry>& images)
{
    std::vector<uint8_t> bytes = Serialize(images);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

bool MetadataFile::Read(const std::string& path, std::vector<ImageEntry>& images, std::string& error)
{
    images.clear();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
    {
        error = "cannot open " + path;
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t buffer[4096];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof(buffer), file)) != 0)
        bytes.insert(bytes.end(), buffer, buffer + count);
    std::fclose(file);

    if (bytes.size() < 16 || std::memcmp(bytes.data(), kSignature, 4) != 0)
    {
        error = bytes.size() < 16 ? "metadata file is truncated" : "metadata file has a bad signature";
        return false;
    }
    // The trailing CRC catches truncation inside an entry as well as damage.
    const size_t bodyEnd = bytes.size() - 4;
    uint32_t storedCrc = 0;
    for (int i = 0; i < 4; ++i)
        storedCrc |= static_cast<uint32_t>(bytes[bodyEnd + i]) << (8 * i);
    Reader reader(bytes, bodyEnd);
    std::string signature;
    uint32_t version = 0;
    uint32_t imageCount = 0;
    reader.Text(4, signature);
    reader.Word(version);
    reader.Word(imageCount);
    if (version != kVersion)
    {
        error = "metadata file version " + std::to_string(version) + " is not supported";
        return false;
    }
    for (uint32_t i = 0; i < imageCount; ++i)
    {
        ImageEntry entry;
        uint32_t nameLength = 0;
        if (!reader.Word(nameLength) || !reader.Text(nameLength, entry.name) || !reader.Word(entry.classCount) ||
            !reader.Word(entry.checksum))
        {
            images.clear();
            error = "metadata file is truncated";
            return false;
        }
        images.push_back(entry);
    }
    if (reader.Position() != bodyEnd || Crc32End(Crc32Raw(Crc32Begin(), bytes.data(), bodyEnd)) != storedCrc)
    {
        images.clear();
        error = "metadata file is truncated or damaged";
        return false;
    }
    return true;
}

std::vector<MetadataFile::ImageEntry> MetadataFile::DescribeCompiledImages(const std::vector<std::string>& imageNames)
{
    std::string linkError;
    ClassRegistry::Get().Link(linkError);
    std::vector<ImageEntry> entries;
    for (const std::string& name : imageNames)
    {
        const ScriptingImage* image = ClassRegistry::Get().FindImage(name.c_str());
        if (image != nullptr)
            entries.push_back({image->name, image->describedClassCount, image->checksum});
    }
    return entries;
}

bool MetadataFile::Verify(const std::vector<ImageEntry>& images, std::string& error)
{
    bool hasCorlib = false;
    for (const ImageEntry& entry : images)
    {
        const ScriptingImage* image = ClassRegistry::Get().FindImage(entry.name.c_str());
        if (image == nullptr)
        {
            error = "metadata names image " + entry.name + ", which is not compiled in";
            return false;
        }
        if (image->describedClassCount != entry.classCount || image->checksum != entry.checksum)
        {
            error = "metadata of image " + entry.name + " does not match the compiled-in classes";
            return false;
        }
        hasCorlib = hasCorlib || entry.name == kCorlibImageName;
    }
    if (!hasCorlib)
    {
        error = std::string("metadata does not list ") + kCorlibImageName;
        return false;
    }
    return true;
}
