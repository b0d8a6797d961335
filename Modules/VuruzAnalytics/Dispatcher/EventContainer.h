#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

class DataProducer;

// A batch of event lines that share one session header and one group text, stored as a directory
// "<id>.<8 hex of the header hash>" of small files: "e" lines, "s" header, "g" group, "p" delivered
// position, "c" line count, "d" delivered marker. Every file is replaced whole and atomically, so a
// kill leaves either the previous save or the new one. Touched by the "CloudJob" worker only.
class EventContainer
{
public:
    enum LineFlags : uint32_t
    {
        kLineClosesContainer = 1,
    };

    EventContainer();

    void SetFolder(const core::string& folder) { m_Folder = folder; }
    void SetOwner(DataProducer* owner) { m_Owner = owner; }

    void AddLine(const core::string& line, uint32_t flags);
    // False when the directory or a file could not be written; the container then stays dirty.
    bool Save();
    // Reads "e" in pieces of the scratch buffer. False when neither "s" nor "e" could be read.
    bool Load(const core::string& name, char* scratch, uint32_t scratchSize);
    void Reset();
    bool SavePosition();

    bool HasDeliveredMarker() const;
    bool WriteDeliveredMarker() const;
    bool DeleteDirectory() const;
    core::string PathOf(const char* file) const;

    // The id a container gets: the analytics clock's second × 100000 + a wrapping process-wide counter.
    static uint64_t NextId();
    // The leading decimal digits of a container name; 0 when there are none.
    static uint64_t IdOfName(const core::string& name);
    // The largest id among the container names in a folder, 0 for none.
    static uint64_t HighestStoredId(const core::string& folder);

    const core::string& GetName() const { return m_Name; }
    DataProducer* GetOwner() const { return m_Owner; }
    const dynamic_array<core::string>& GetLines() const { return m_Lines; }
    const dynamic_array<uint32_t>& GetLineFlags() const { return m_LineFlags; }
    size_t GetLineCount() const { return m_Lines.size(); }

    core::string m_GroupText;
    core::string m_SessionHeader;
    uint32_t m_FlaggedCount;
    bool m_InUse;
    bool m_Dirty;
    bool m_WriteHeaderFiles;
    bool m_Held;
    uint64_t m_Id;
    uint64_t m_Position;

private:
    void AssignIdIfNeeded();
    bool ReadLines(char* scratch, uint32_t scratchSize);
    void ParseLine(const char* text, size_t length);

    core::string m_Folder;
    core::string m_Name;
    DataProducer* m_Owner;
    dynamic_array<core::string> m_Lines;
    dynamic_array<uint32_t> m_LineFlags;
};
