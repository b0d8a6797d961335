/*
 * Lets an already open IFile be used through an entry. Open stores the file as the entry's handle,
 * the I/O methods fetch it from there, and Close detaches the entry and deletes the adapter
 * itself. The adapter must therefore be allocated under the label it was given, and nothing may
 * touch it after Close.
 */
#include "Runtime/VirtualFileSystem/IFileAdapter.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/VirtualFileSystem/FileEntry.h"
#include "Runtime/VirtualFileSystem/IFile.h"

IFileAdapter::IFileAdapter(IFile* file, MemLabelId label, bool ownsFile)
    : m_File(file), m_Label(label), m_OwnsFile(ownsFile)
{
}

// Operations before Open (or after a failed one) have no file to reach.
IFile* IFileAdapter::OpenFile(FileEntry& entry) const
{
    return static_cast<IFile*>(entry.GetHandle());
}

// Mode and flags are ignored because the file was opened beforehand. A null or closed file is
// refused and the handle stays as it was.
bool IFileAdapter::Open(FileEntry& entry, int32_t, uint32_t)
{
    if (m_File == nullptr || !m_File->IsOpen())
        return false;
    entry.SetHandle(m_File);
    return true;
}

bool IFileAdapter::ReadAt(FileEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead)
{
    IFile* file = OpenFile(entry);
    return file != nullptr && file->ReadAt(position, size, buffer, bytesRead);
}

bool IFileAdapter::Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t& bytesRead)
{
    IFile* file = OpenFile(entry);
    return file != nullptr && file->Read(size, buffer, bytesRead);
}

bool IFileAdapter::WriteAt(FileEntry& entry, uint64_t position, uint64_t size, const void* data, uint64_t& bytesWritten)
{
    IFile* file = OpenFile(entry);
    return file != nullptr && file->WriteAt(position, size, data, bytesWritten);
}

bool IFileAdapter::Write(FileEntry& entry, uint64_t size, const void* data, uint64_t& bytesWritten)
{
    IFile* file = OpenFile(entry);
    return file != nullptr && file->Write(size, data, bytesWritten);
}

bool IFileAdapter::Close(FileEntry& entry)
{
    bool result = true;
    // Tests m_File, not the handle, so an owned file is freed even if Open never succeeded; a
    // borrowed one stays open and the result is true.
    if (m_OwnsFile && m_File != nullptr)
    {
        result = m_File->Close();
        VZ_DELETE(m_File, m_Label);
    }
    // Cleared so that the entry keeps no pointer to the freed file or to the adapter deleted
    // below.
    entry.SetHandle(nullptr);
    entry.SetIO(nullptr);
    // Copied because the member is gone once the destructor has run.
    const MemLabelId label = m_Label;
    VZ_DELETE(this, label);
    return result;
}

bool IFileAdapter::Seek(FileEntry& entry, int64_t offset, int32_t origin)
{
    IFile* file = OpenFile(entry);
    return file != nullptr && file->Seek(offset, origin);
}

uint64_t IFileAdapter::Position(FileEntry& entry)
{
    IFile* file = OpenFile(entry);
    return file != nullptr ? file->Position() : 0;
}

bool IFileAdapter::Truncate(FileEntry& entry, uint64_t length)
{
    IFile* file = OpenFile(entry);
    return file != nullptr && file->SetLength(length);
}

// Zero may mean an empty file or no open file.
uint64_t IFileAdapter::Size(FileEntry& entry)
{
    IFile* file = OpenFile(entry);
    return file != nullptr ? file->Size() : 0;
}
