/*
 * Gathers event lines in memory and turns them into a stored directory and back. AddLine gives the
 * container its id, Save picks the directory name from that id and the header hash and writes the
 * files, and Load rebuilds the same state from a name. Ids come from one process-wide counter and
 * floor, shared by all containers. After a first save, SavePosition and the delivered marker
 * update single files without rewriting the lines. Reset empties the object for another batch.
 */
#include "Modules/VuruzAnalytics/Dispatcher/EventContainer.h"
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <xxhash.h>
#include "Modules/VuruzAnalytics/Public/AnalyticsClock.h"
#include "Runtime/Utilities/AtomicFileReplace.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
const uint32_t kHeaderHashSeed = 0x8F37154Bu;
// Excluded from device backup.
const uint32_t kBackupFlags = 10;

// Wraps from 65535 to 0, which stays below the 100000 ids that belong to one second.
std::atomic<uint16_t> s_IdCounter{0};
// The last id handed out or found stored: ids only grow, so containers sort in the order they were
// begun even when a run starts in the second an earlier one saved in.
std::atomic<uint64_t> s_IdFloor{0};

// Lifts the floor but never lowers it. A failed exchange reloads floor, so the loop also ends once
// another thread has stored something as high.
void RaiseIdFloor(uint64_t id)
{
    uint64_t floor = s_IdFloor.load(std::memory_order_relaxed);
    while (floor < id && !s_IdFloor.compare_exchange_weak(floor, id, std::memory_order_relaxed))
    {
    }
}

bool WriteWhole(const core::string& path, const core::string& text, uint32_t options = 0)
{
    if (!ReplaceFileAtomically(text, path, options))
        return false;
    SetFileFlags(path, kBackupFlags, kBackupFlags);
    return true;
}

bool ReadWhole(const core::string& path, core::string& out)
{
    out.clear();
    const int64_t length = GetFileLength(path);
    if (length < 0)
        return false;
    // A zero length alone does not prove that the file is there, so existence decides between an
    // empty file and a failed read.
    if (length == 0)
        return IsFileCreated(path);
    out.resize(static_cast<size_t>(length));
    if (!ReadFromFile(path, &out[0], 0, static_cast<uint64_t>(length)))
    {
        out.clear();
        return false;
    }
    return true;
}

core::string DecimalText(uint64_t value)
{
    // The largest 64-bit value has 20 digits, so the text and its terminator fit.
    char text[24];
    std::snprintf(text, sizeof(text), "%llu", static_cast<unsigned long long>(value));
    return text;
}
} // namespace

EventContainer::EventContainer()
    : m_FlaggedCount(0), m_InUse(false), m_Dirty(false), m_WriteHeaderFiles(false), m_Held(false), m_Id(0),
      m_Position(0), m_Owner(nullptr)
{
}

uint64_t EventContainer::NextId()
{
    const uint64_t second = static_cast<uint32_t>(AnalyticsClock::EpochMs() / 1000);
    const uint16_t counter = s_IdCounter.fetch_add(1, std::memory_order_relaxed);
    const uint64_t id = second * 100000 + counter;
    uint64_t floor = s_IdFloor.load(std::memory_order_relaxed);
    for (;;)
    {
        // In second 1700000000 with counter 7 the id is 170000000000007; if the floor already
        // stands at 170000000000009, the result is 170000000000010. The exchange publishes the
        // result as the new floor, so two threads cannot get the same id.
        const uint64_t next = id > floor ? id : floor + 1;
        if (s_IdFloor.compare_exchange_weak(floor, next, std::memory_order_relaxed))
            return next;
    }
}

uint64_t EventContainer::HighestStoredId(const core::string& folder)
{
    FolderContents contents;
    GetFolderContentsAtPath(folder, 0, contents, kFolderContentsAsEnumerated, core::string());
    uint64_t highest = 0;
    for (const core::string& entry : contents)
    {
        const uint64_t id = IdOfName(GetLastPathNameComponent(entry));
        highest = id > highest ? id : highest;
    }
    return highest;
}

uint64_t EventContainer::IdOfName(const core::string& name)
{
    uint64_t id = 0;
    for (char c : name)
    {
        // The dot before the hash ends the number: "170000000000007.0000001f" gives
        // 170000000000007.
        if (c < '0' || c > '9')
            break;
        id = id * 10 + static_cast<uint64_t>(c - '0');
    }
    return id;
}

void EventContainer::AssignIdIfNeeded()
{
    // Zero means no id yet. Taking it with the first line rather than at the save makes the id
    // reflect when the batch was begun.
    if (m_Id == 0)
        m_Id = NextId();
}

void EventContainer::AddLine(const core::string& line, uint32_t flags)
{
    // Lines and flags grow together, here and in ParseLine: index i in one array belongs to index
    // i in the other.
    m_Lines.push_back(line);
    m_LineFlags.push_back(flags);
    if (flags & kLineClosesContainer)
        ++m_FlaggedCount;
    AssignIdIfNeeded();
    m_Dirty = true;
}

core::string EventContainer::PathOf(const char* file) const
{
    core::string path = AppendPathName(m_Folder, m_Name);
    return file != nullptr ? AppendPathName(path, file) : path;
}

bool EventContainer::Save()
{
    // The name is chosen once. Later saves, including a retry after a failed one, go to the same
    // directory.
    if (m_Name.empty())
    {
        AssignIdIfNeeded();
        // The counter starts again in every run: a new name must still sort after every stored one,
        // or the next run would deliver its events before older ones.
        const uint64_t highest = HighestStoredId(m_Folder);
        if (m_Id <= highest)
        {
            // Without raising the floor first, NextId could return another id that is not above
            // the stored ones.
            RaiseIdFloor(highest);
            m_Id = NextId();
        }
        const uint32_t hash = XXH32(m_SessionHeader.data(), m_SessionHeader.size(), kHeaderHashSeed);
        // A name taken all the same (another writer) moves on rather than overwrite what is stored.
        for (int attempt = 0;; ++attempt)
        {
            char name[40];
            std::snprintf(name, sizeof(name), "%llu.%08x", static_cast<unsigned long long>(m_Id), hash);
            m_Name = name;
            if (attempt == 1000 || !IsDirectoryCreated(PathOf(nullptr)))
                break;
            m_Id = NextId();
        }
    }
    if (!CreateDirectory(PathOf(nullptr)))
        return false;

    // One folder sync for all the renames, after "e".
    bool ok = true;
    if (m_WriteHeaderFiles)
    {
        ok = WriteWhole(PathOf("s"), m_SessionHeader, kReplaceSkipFolderSync);
        if (ok && !m_GroupText.empty())
            ok = WriteWhole(PathOf("g"), m_GroupText, kReplaceSkipFolderSync);
    }
    // Zero needs no file, since Load takes a missing "p" as position 0.
    if (ok && m_Position != 0)
        ok = WriteWhole(PathOf("p"), DecimalText(m_Position), kReplaceSkipFolderSync);

    core::string lines;
    size_t bytes = 0;
    // The 13 extra bytes cover the longest prefix, "(4294967295)" with 12 characters, and the
    // newline.
    for (const core::string& line : m_Lines)
        bytes += line.size() + 13;
    lines.reserve(bytes);
    for (size_t i = 0; i < m_Lines.size(); ++i)
    {
        if (m_LineFlags[i] != 0)
        {
            char prefix[16];
            std::snprintf(prefix, sizeof(prefix), "(%u)", m_LineFlags[i]);
            lines += prefix;
        }
        lines += m_Lines[i];
        lines += '\n';
    }
    // "e" goes last: a kill between the files leaves lines only where their header already is.
    // "c" is never read back, so it skips the data sync.
    ok = ok && WriteWhole(PathOf("c"), DecimalText(m_Lines.size()), kReplaceSkipFolderSync | kReplaceSkipDataSync);
    ok = ok && WriteWhole(PathOf("e"), lines);
    if (!ok)
        return false;
    // Cleared only after every write succeeded, so a failed save leaves the flags set and the next
    // one writes the header files again.
    m_Dirty = false;
    m_WriteHeaderFiles = false;
    return true;
}

bool EventContainer::SavePosition()
{
    // A container that was never saved has no directory to write to. This lone write keeps the
    // full sync, as no later file would cover it.
    return !m_Name.empty() && WriteWhole(PathOf("p"), DecimalText(m_Position));
}

// Undoes the prefix Save writes: "(1)abc" becomes flags 1 and line "abc". Text such as "()abc",
// "(x)abc" or "(12" has no valid prefix and is kept whole with flags 0.
void EventContainer::ParseLine(const char* text, size_t length)
{
    uint32_t flags = 0;
    size_t start = 0;
    if (length > 1 && text[0] == '(')
    {
        size_t close = 1;
        while (close < length && text[close] != ')')
            ++close;
        if (close < length && close > 1)
        {
            bool digits = true;
            uint64_t value = 0;
            for (size_t i = 1; i < close && digits; ++i)
            {
                digits = text[i] >= '0' && text[i] <= '9';
                value = value * 10 + static_cast<uint64_t>(text[i] - '0');
            }
            if (digits)
            {
                flags = static_cast<uint32_t>(value);
                start = close + 1;
            }
        }
    }
    m_Lines.push_back(core::string(text + start, length - start));
    m_LineFlags.push_back(flags);
    if (flags & kLineClosesContainer)
        ++m_FlaggedCount;
}

// A line may span two pieces. With an 8-byte scratch, "alpha\nbeta\n" arrives as "alpha\nbe" and
// "ta\n": the first yields "alpha" and leaves "be" in partial, the second completes "beta". Blank
// lines are skipped, and a line counts only once its newline is read.
bool EventContainer::ReadLines(char* scratch, uint32_t scratchSize)
{
    m_Lines.clear();
    m_LineFlags.clear();
    m_FlaggedCount = 0;
    const core::string path = PathOf("e");
    const int64_t length = GetFileLength(path);
    if (scratch == nullptr || scratchSize == 0 || length <= 0)
        return false;
    core::string partial;
    uint64_t offset = 0;
    while (offset < static_cast<uint64_t>(length))
    {
        const uint64_t chunk = std::min<uint64_t>(scratchSize, static_cast<uint64_t>(length) - offset);
        if (!ReadFromFile(path, scratch, offset, chunk))
            return false;
        offset += chunk;
        size_t begin = 0;
        for (size_t i = 0; i < chunk; ++i)
        {
            if (scratch[i] != '\n')
                continue;
            if (!partial.empty())
            {
                partial.append(scratch + begin, i - begin);
                ParseLine(partial.data(), partial.size());
                partial.clear();
            }
            else if (i > begin)
                ParseLine(scratch + begin, i - begin);
            begin = i + 1;
        }
        // Keeps the unfinished tail, because the next read overwrites the scratch buffer.
        partial.append(scratch + begin, chunk - begin);
    }
    return true;
}

bool EventContainer::Load(const core::string& name, char* scratch, uint32_t scratchSize)
{
    m_Id = IdOfName(name);
    m_Name = name;
    const bool linesRead = ReadLines(scratch, scratchSize);
    const bool headerRead = ReadWhole(PathOf("s"), m_SessionHeader);
    // The result is ignored because the group file is optional; ReadWhole clears the text first,
    // so nothing from an earlier use remains.
    ReadWhole(PathOf("g"), m_GroupText);
    core::string position;
    m_Position = 0;
    if (ReadWhole(PathOf("p"), position))
    {
        const long long value = std::strtoll(position.c_str(), nullptr, 10);
        // Text that is not a number, or a negative one, counts as position 0.
        m_Position = value > 0 ? static_cast<uint64_t>(value) : 0;
    }
    if (!linesRead && !headerRead)
        return false;
    m_Dirty = false;
    m_WriteHeaderFiles = false;
    return true;
}

void EventContainer::Reset()
{
    // The folder and the owner are kept, so the object can take a new batch for the same queue.
    m_Name.clear();
    m_GroupText.clear();
    m_SessionHeader.clear();
    m_Lines.clear();
    m_LineFlags.clear();
    m_FlaggedCount = 0;
    m_Id = 0;
    m_Position = 0;
    m_InUse = false;
    m_Dirty = false;
    m_WriteHeaderFiles = false;
    m_Held = false;
}

bool EventContainer::HasDeliveredMarker() const
{
    // Only the existence of "d" matters, not its content.
    return IsFileCreated(PathOf("d"));
}

bool EventContainer::WriteDeliveredMarker() const
{
    return WriteWhole(PathOf("d"), core::string());
}

bool EventContainer::DeleteDirectory() const
{
    // The name check matters: without a name the path would not lead to a directory of this
    // container's own, and the delete is recursive.
    return !m_Name.empty() && DeletePathIfExists(PathOf(nullptr).c_str(), true);
}
