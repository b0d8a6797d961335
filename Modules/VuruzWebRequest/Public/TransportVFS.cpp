#include "Modules/VuruzWebRequest/Public/TransportVFS.h"
#include "Modules/VuruzWebRequest/Public/DownloadHandler.h"
#include "Modules/VuruzWebRequest/Public/WebRequestErrors.h"
#include "Runtime/Utilities/StringUtilities.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"

namespace
{
const char kFileScheme[] = "file://";
const size_t kFileSchemeLength = sizeof(kFileScheme) - 1;
// Both host texts are 9 characters long.
const char* const kLocalHosts[] = {"localhost", "127.0.0.1"};
const size_t kLocalHostLength = 9;
const size_t kReadChunkBytes = 32768;

bool BeginsWithLocalHost(const char* rest)
{
    for (const char* host : kLocalHosts)
        if (StrNICmp(rest, host, kLocalHostLength) == 0)
            return true;
    return false;
}
} // namespace

bool TransportVFS::IsLocalFileURL(const char* url)
{
    if (url == nullptr || !BeginsWithCaseInsensitive(url, kFileScheme))
        return false;
    const char* rest = url + kFileSchemeLength;
    // Four slashes after the colon name a network share, not this device.
    if (rest[0] == '/')
        return rest[1] != '/';
    return BeginsWithLocalHost(rest);
}

core::string TransportVFS::GetLocalPath(const core::string& url)
{
    if (!BeginsWithCaseInsensitive(url.c_str(), kFileScheme))
        return url;
    const char* rest = url.c_str() + kFileSchemeLength;
    if (BeginsWithLocalHost(rest))
        rest += kLocalHostLength;
    return core::string(rest, kMemWebRequest);
}

uint32_t TransportVFS::GetError() const
{
    return m_Aborted.load(std::memory_order_acquire) ? kWebErrorAborted : kWebErrorOK;
}

uint32_t TransportVFS::Send(const TransportRequest& request)
{
    if (m_Aborted.load(std::memory_order_acquire))
        return kWebErrorAborted;
    if (request.method != 0)
        return kWebErrorInvalidMethod;
    FileAccessor file;
    if (!file.Open(GetLocalPath(request.url).c_str(), kFileAccessRead))
    {
        m_StatusCode = 404;
        return kWebErrorHTTPError;
    }
    m_StatusCode = 200;
    uint64_t remaining = file.GetSize();
    DownloadHandler* handler = request.downloadHandler;
    if (handler != nullptr)
        handler->ReceiveContentLength(remaining);
    uint8_t buffer[kReadChunkBytes];
    while (remaining > 0)
    {
        uint64_t read = 0;
        if (!file.Read(remaining < kReadChunkBytes ? remaining : kReadChunkBytes, buffer, read))
            break;
        if (m_Aborted.load(std::memory_order_acquire))
        {
            file.Close();
            return kWebErrorAborted;
        }
        remaining -= read;
        if (handler != nullptr && read > 0 && handler->ReceiveData(buffer, read) < read)
        {
            // A refused chunk is an abort, the last one too: what the handler kept is not the file.
            file.Close();
            m_Aborted.store(true, std::memory_order_release);
            return kWebErrorAborted;
        }
        if (read == 0)
            break;
    }
    file.Close();
    return remaining > 0 ? kWebErrorReadError : kWebErrorOK;
}
