/*
 * Makes the corpus folder on construction, then stores each seed as one binary file. The three Add
 * forms all end in Save, which writes an optional head followed by the body. Failures clear
 * m_Whole, which is never set back to true, so a caller can add every seed and ask IsWhole once at
 * the end.
 */
#include "Tests/Fuzz/SeedCorpus.h"
#include <sys/stat.h>
#include <cerrno>
#include <cstdio>

SeedCorpus::SeedCorpus(const std::string& folder) : m_Folder(folder), m_Whole(true)
{
    // Starting at 1 skips the leading slash of an absolute path. "a/b/c" makes "a" and "a/b" here,
    // and "a/b/c" below. Results are ignored because a parent that exists also fails, and one
    // still missing makes the last mkdir fail.
    for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
        ::mkdir(folder.substr(0, slash).c_str(), 0755);
    if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
        m_Whole = false;
}

void SeedCorpus::Add(const std::string& name, const std::vector<uint8_t>& bytes)
{
    Save(name, nullptr, 0, bytes.data(), bytes.size());
}

void SeedCorpus::Add(const std::string& name, std::initializer_list<uint8_t> head, const std::vector<uint8_t>& bytes)
{
    Save(name, head.begin(), head.size(), bytes.data(), bytes.size());
}

void SeedCorpus::Add(const std::string& name, const std::string& text)
{
    Save(name, nullptr, 0, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::string SeedCorpus::PathOf(const std::string& name) const
{
    return m_Folder + "/" + name;
}

void SeedCorpus::Save(const std::string& name, const uint8_t* head, size_t headSize, const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(PathOf(name).c_str(), "wb");
    // An empty part skips fwrite, so the null head of the plain Add forms is never passed to it; a
    // seed with no bytes at all still leaves an empty file.
    bool ok = file != nullptr && (headSize == 0 || std::fwrite(head, 1, headSize, file) == headSize) &&
              (size == 0 || std::fwrite(data, 1, size, file) == size);
    // Buffered bytes may reach the disk only on closing, so a failed fclose counts as a failed
    // write.
    if (file != nullptr)
        ok &= std::fclose(file) == 0;
    if (!ok)
    {
        std::fprintf(stderr, "error: cannot write the seed '%s'\n", PathOf(name).c_str());
        m_Whole = false;
    }
}

std::vector<uint8_t> Utf16Bytes(const std::u16string& text)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() * 2);
    // Shifting, not copying memory, keeps the order the same on any host: 0x05D0 becomes D0 05.
    for (char16_t unit : text)
    {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return bytes;
}
