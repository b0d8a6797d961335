#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The resource files that objects of one serialized file appended their bytes to, with the lengths
// they had before: when the serialized file is not written in the end, its appends are taken back.
class ResourceAppendJournal
{
public:
    ResourceAppendJournal() = default;
    ResourceAppendJournal(const ResourceAppendJournal&) = delete;
    ResourceAppendJournal& operator=(const ResourceAppendJournal&) = delete;

    // Records the file's length now, ahead of an append; the mark to undo back to.
    size_t Note(const std::string& path);
    // Every file noted from the mark on goes back to the length it had (one that did not exist is
    // removed), newest first; false when some file could not be put back.
    bool UndoSince(size_t mark);
    bool Undo() { return UndoSince(0); }
    // The appends stay.
    void Keep() { m_Entries.clear(); }

private:
    struct Entry
    {
        std::string path;
        uint64_t length;
        bool existed;
    };
    std::vector<Entry> m_Entries;
};
