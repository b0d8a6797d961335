/*
 * Puts several handlers behind one handler interface by passing questions to the members, last
 * added first. Operations run through AnyMember stop at the first member that answers true, while
 * those using FindMemberWith go to the newest member that has the entry and to no other. Enumerate
 * instead asks all members and merges what they list. An entry starts bound to the chain and moves
 * to a member in Open, so the chain's own read, write and seek methods just refuse. Nothing here
 * locks the member list: finish every Add before other threads use the chain.
 */
#include "Runtime/VirtualFileSystem/HandlerChain.h"
#include <cstring>
#include "Runtime/VirtualFileSystem/FileEntry.h"

namespace
{
// True as soon as one member answers true; members are asked newest first.
template <typename Question> bool AnyMember(const dynamic_array<FileSystemHandler*>& handlers, Question question)
{
    // The old value is compared before the decrement counts, so two members are visited as 1, then
    // 0, and an empty list runs no pass.
    for (size_t i = handlers.size(); i-- > 0;)
    {
        if (question(*handlers[i]))
            return true;
    }
    return false;
}
} // namespace

HandlerChain::HandlerChain() : m_Handlers(kMemFile) {}

// Insertion order is priority: after Add(disk) and Add(archive), the archive at index 1 is asked
// before the disk at index 0. The pointer must not be null, since the loops dereference it
// unchecked, and the handler must live as long as the chain is used.
void HandlerChain::Add(FileSystemHandler* handler)
{
    m_Handlers.push_back(handler);
}

// Remembers nothing between calls, so the answer follows files that appear or vanish. When two
// members have the path, the newer one hides the older.
FileSystemHandler* HandlerChain::FindMemberWith(FileEntry& entry)
{
    for (size_t i = m_Handlers.size(); i-- > 0;)
    {
        FileSystemHandler* member = m_Handlers[i];
        if (member->Exists(entry))
            return member;
    }
    return nullptr;
}

// A member that fails is passed over and the next older one tries the same entry, so a file
// missing from the newest member can still be opened from an older one.
bool HandlerChain::Open(FileEntry& entry, int32_t mode, uint32_t flags)
{
    for (size_t i = m_Handlers.size(); i-- > 0;)
    {
        FileSystemHandler* member = m_Handlers[i];
        // The member binds the entry to itself, so later I/O goes straight to it.
        if (member->Open(entry, mode, flags))
            return true;
    }
    return false;
}

bool HandlerChain::ReadAt(FileEntry&, uint64_t, uint64_t, void*, uint64_t&)
{
    return false;
}

bool HandlerChain::Read(FileEntry&, uint64_t, void*, uint64_t&)
{
    return false;
}

bool HandlerChain::WriteAt(FileEntry&, uint64_t, uint64_t, const void*, uint64_t&)
{
    return false;
}

bool HandlerChain::Write(FileEntry&, uint64_t, const void*, uint64_t&)
{
    return false;
}

// True because the chain itself holds nothing open that could fail to close.
bool HandlerChain::Close(FileEntry&)
{
    return true;
}

bool HandlerChain::Seek(FileEntry&, int64_t, int32_t)
{
    return false;
}

uint64_t HandlerChain::Position(FileEntry&)
{
    return 0;
}

bool HandlerChain::Truncate(FileEntry&, uint64_t)
{
    return false;
}

// Can be answered before Open because the member is looked up by existence. Zero may mean an empty
// file or no member with the entry.
uint64_t HandlerChain::Size(FileEntry& entry)
{
    FileSystemHandler* member = FindMemberWith(entry);
    return member != nullptr ? member->Size(entry) : 0;
}

bool HandlerChain::ClaimsPath(const char* path)
{
    for (size_t i = m_Handlers.size(); i-- > 0;)
    {
        FileSystemHandler* member = m_Handlers[i];
        if (member->ClaimsPath(path))
            return true;
    }
    return false;
}

// A member that returns the text unchanged counts as having no answer. For "a/b", a newest member
// answering "a/b" is passed over and an older one answering "/data/a/b" wins; if all echo it, the
// caller gets a copy of the input.
core::string HandlerChain::ToAbsolutePath(const char* path)
{
    for (size_t i = m_Handlers.size(); i-- > 0;)
    {
        FileSystemHandler* member = m_Handlers[i];
        core::string answer = member->ToAbsolutePath(path);
        if (std::strcmp(answer.c_str(), path) != 0)
            return answer;
    }
    return core::string(path);
}

bool HandlerChain::IsAbsolutePath(const char* path)
{
    for (size_t i = m_Handlers.size(); i-- > 0;)
    {
        FileSystemHandler* member = m_Handlers[i];
        if (member->IsAbsolutePath(path))
            return true;
    }
    return false;
}

// Binds to the chain rather than to a member, as the member is chosen at Open or anew for each
// query.
void HandlerChain::BindEntry(FileEntry& entry)
{
    entry.Bind(this);
}

void HandlerChain::ReleaseEntry(FileEntry&) {}

const char* HandlerChain::GetName() const
{
    return "Chain";
}

bool HandlerChain::GetParentPath(const char* path, core::string& parent)
{
    for (size_t i = m_Handlers.size(); i-- > 0;)
    {
        FileSystemHandler* member = m_Handlers[i];
        if (member->GetParentPath(path, parent))
            return true;
    }
    return false;
}

const char* HandlerChain::GetLastComponent(const char* path)
{
    for (size_t i = m_Handlers.size(); i-- > 0;)
    {
        FileSystemHandler* member = m_Handlers[i];
        if (const char* component = member->GetLastComponent(path))
            return component;
    }
    return nullptr;
}

bool HandlerChain::IsDirectory(FileEntry& entry)
{
    FileSystemHandler* member = FindMemberWith(entry);
    return member != nullptr && member->IsDirectory(entry);
}

bool HandlerChain::HasAttributeBit2(FileEntry& entry)
{
    FileSystemHandler* member = FindMemberWith(entry);
    return member != nullptr && member->HasAttributeBit2(entry);
}

bool HandlerChain::IsSymbolicLink(FileEntry& entry)
{
    FileSystemHandler* member = FindMemberWith(entry);
    return member != nullptr && member->IsSymbolicLink(entry);
}

int64_t HandlerChain::GetModificationTime(FileEntry& entry)
{
    FileSystemHandler* member = FindMemberWith(entry);
    return member != nullptr ? member->GetModificationTime(entry) : 0;
}

bool HandlerChain::IsLocked(FileEntry& entry)
{
    return AnyMember(m_Handlers, [&](FileSystemHandler& member) { return member.IsLocked(entry); });
}

bool HandlerChain::ReservedQuery(FileEntry& entry, int32_t value)
{
    return AnyMember(m_Handlers, [&](FileSystemHandler& member) { return member.ReservedQuery(entry, value); });
}

bool HandlerChain::SetAttributes(FileEntry& entry, uint32_t mask, uint32_t value)
{
    return AnyMember(m_Handlers, [&](FileSystemHandler& member) { return member.SetAttributes(entry, mask, value); });
}

bool HandlerChain::CreateAsFile(FileEntry& entry)
{
    return AnyMember(m_Handlers, [&](FileSystemHandler& member) { return member.CreateAsFile(entry); });
}

bool HandlerChain::CreateAsDirectory(FileEntry& entry)
{
    return AnyMember(m_Handlers, [&](FileSystemHandler& member) { return member.CreateAsDirectory(entry); });
}

bool HandlerChain::Delete(FileEntry& entry, bool recursive)
{
    return AnyMember(m_Handlers, [&](FileSystemHandler& member) { return member.Delete(entry, recursive); });
}

// Unlike the inherited default, this hands back whether a member reported the deletion as done.
bool HandlerChain::DeleteTree(FileEntry& entry)
{
    return Delete(entry, true);
}

bool HandlerChain::GetCanonicalPath(FileEntry& entry, FileEntry& canonical)
{
    return AnyMember(m_Handlers, [&](FileSystemHandler& member) { return member.GetCanonicalPath(entry, canonical); });
}

bool HandlerChain::Lock(FileEntry& entry, int32_t operation)
{
    return AnyMember(m_Handlers, [&](FileSystemHandler& member) { return member.Lock(entry, operation); });
}

bool HandlerChain::CopyFile(FileEntry& source, FileEntry& destination)
{
    return AnyMember(m_Handlers, [&](FileSystemHandler& member) { return member.CopyFile(source, destination); });
}

bool HandlerChain::MoveFile(FileEntry& source, FileEntry& destination)
{
    return AnyMember(m_Handlers, [&](FileSystemHandler& member) { return member.MoveFile(source, destination); });
}

// An all-zero answer counts as none, so members with the default body are passed over.
FileReservedInfo HandlerChain::GetReservedInfo(FileEntry& entry)
{
    for (size_t i = m_Handlers.size(); i-- > 0;)
    {
        FileSystemHandler* member = m_Handlers[i];
        const FileReservedInfo info = member->GetReservedInfo(entry);
        if (!info.IsZero())
            return info;
    }
    return FileReservedInfo();
}

bool HandlerChain::IsPlainLocalFile(FileEntry& entry, uint32_t flags)
{
    return AnyMember(m_Handlers, [&](FileSystemHandler& member) { return member.IsPlainLocalFile(entry, flags); });
}

bool HandlerChain::GetFileLocation(FileEntry& entry, core::string& filePath, uint64_t& offset, uint64_t& size)
{
    return AnyMember(m_Handlers,
                     [&](FileSystemHandler& member) { return member.GetFileLocation(entry, filePath, offset, size); });
}

// There is no early exit: each member gets the same listing and, in size mode, the same total. One
// success is enough, so an archive answering false and a disk answering true give true. The chain
// itself removes no duplicates when two members list the same name.
bool HandlerChain::Enumerate(FileEntry& entry, DirectoryListing& listing, bool recursive, uint64_t* sizeTotal,
                             uint32_t flags)
{
    bool any = false;
    for (size_t i = m_Handlers.size(); i-- > 0;)
    {
        FileSystemHandler* member = m_Handlers[i];
        if (member->Enumerate(entry, listing, recursive, sizeTotal, flags))
            any = true;
    }
    return any;
}

// No member is asked and no error is stored, unlike the inherited default.
bool HandlerChain::Touch(FileEntry&)
{
    return false;
}

bool HandlerChain::Exists(FileEntry& entry)
{
    return AnyMember(m_Handlers, [&](FileSystemHandler& member) { return member.Exists(entry); });
}
