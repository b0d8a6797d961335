#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// The folder a seed writer fills, one file per seed; it and the folders it lies in are made when
// missing. Most targets read a few choosing bytes before the body: Add puts them in front.
class SeedCorpus
{
public:
    explicit SeedCorpus(const std::string& folder);

    void Add(const std::string& name, const std::vector<uint8_t>& bytes);
    void Add(const std::string& name, std::initializer_list<uint8_t> head, const std::vector<uint8_t>& bytes);
    void Add(const std::string& name, const std::string& text);
    // For a seed that a writer of its own saves, such as a store that writes its file.
    std::string PathOf(const std::string& name) const;
    // False once the folder or a seed could not be written.
    bool IsWhole() const { return m_Whole; }
    const std::string& GetFolder() const { return m_Folder; }

private:
    void Save(const std::string& name, const uint8_t* head, size_t headSize, const uint8_t* data, size_t size);

    std::string m_Folder;
    bool m_Whole;
};

// The text's UTF-16 units, low byte first, as the text targets read them.
std::vector<uint8_t> Utf16Bytes(const std::u16string& text);

// Each seed writer defines it: adds the target's seeds, false when one could not be made. The
// shared main (SeedCorpusMain.cpp) gives it the folder named on the command line.
bool WriteSeeds(SeedCorpus& corpus);
