#pragma once
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"

// Several handlers answering as one: every question goes to the members from the newest to the
// oldest. Used as the default handler once the player-data archive sits in front of the disk.
// A successful Open rebinds the entry to the member that opened it, so file I/O never reaches the
// chain itself. The chain does not own its members.
class HandlerChain : public FileSystemHandler
{
public:
    HandlerChain();

    // The added handler becomes the newest: it is asked first.
    void Add(FileSystemHandler* handler);
    size_t GetCount() const { return m_Handlers.size(); }

#define FILE_SYSTEM_HANDLER_OVERRIDE(type, name, params) type name params override;
#include "Runtime/VirtualFileSystem/FileSystemHandlerOverrides.inc"
#undef FILE_SYSTEM_HANDLER_OVERRIDE
    bool DeleteTree(FileEntry& entry) override;
    bool MoveFile(FileEntry& source, FileEntry& destination) override;

private:
    // The newest member that has the entry, or null.
    FileSystemHandler* FindMemberWith(FileEntry& entry);

    dynamic_array<FileSystemHandler*> m_Handlers;
};
