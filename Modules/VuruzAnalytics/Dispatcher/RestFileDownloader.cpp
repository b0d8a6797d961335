/*
 * Collects a response in memory between Open and OnComplete, then writes it in one step if it
 * passes ShouldKeep. Open must come first, as it sets the path and clears the state of an earlier
 * transfer.
 */
#include "Modules/VuruzAnalytics/Dispatcher/RestFileDownloader.h"
#include "Runtime/Utilities/AtomicFileReplace.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace VuruzEngine
{
namespace Analytics
{
namespace
{
// Excluded from device backup.
const uint32_t kBackupFlags = 10;
} // namespace

bool RestFileDownloader::Open(const core::string& path)
{
    m_Path = path;
    m_Bytes.clear();
    m_ExpectedLength = 0;
    m_Written = false;
    const core::string folder = DeleteLastPathNameComponent(path);
    // A bare file name has no folder part, so there is nothing to create.
    m_Opened = folder.empty() || IsDirectoryCreated(folder) || CreateDirectoryRecursive(folder);
    return m_Opened;
}

uint64_t RestFileDownloader::OnReceiveData(const void* data, uint64_t length)
{
    // Without a successful Open nothing is gathered, and 0 reports that no byte was taken.
    if (!m_Opened)
        return 0;
    m_Bytes.append(static_cast<const char*>(data), static_cast<size_t>(length));
    return length;
}

void RestFileDownloader::OnContentLength(uint64_t length)
{
    m_ExpectedLength = length;
}

bool RestFileDownloader::ShouldKeep() const
{
    // Zero means no length was announced, so any size passes; with 500 announced, 499 bytes are
    // not kept.
    return m_ExpectedLength == 0 || m_ExpectedLength == m_Bytes.size();
}

void RestFileDownloader::OnComplete()
{
    if (m_Opened && ShouldKeep() && ReplaceFileAtomically(m_Bytes, m_Path))
    {
        SetFileFlags(m_Path, kBackupFlags, kBackupFlags);
        m_Written = true;
    }
    // Comes last, so the listener already finds the file replaced and WasWritten settled.
    RestDownloader::OnComplete();
}

void RestFileDownloader::OnFail()
{
    RestDownloader::OnFail();
}
} // namespace Analytics
} // namespace VuruzEngine
