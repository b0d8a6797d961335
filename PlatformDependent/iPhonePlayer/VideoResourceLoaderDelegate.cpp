/*
 * Answers a request in one synchronous pass: scheme check, content information if asked for, then
 * a loop that reads the provider piece by piece. Each piece sits in a pooled buffer that the
 * response data owns and returns to the pool when it is done with it. The provider lock is held
 * for one read at a time, so its other users can get in between pieces.
 */
#include "PlatformDependent/iPhonePlayer/VideoResourceLoaderDelegate.h"
#include <algorithm>
#include "Platform/Media/MediaResourceLoaderData.h"
#include "Platform/Media/MediaResourceLoaderRequest.h"
#include "PlatformDependent/iPhonePlayer/VideoDataProvider.h"
#include "PlatformDependent/iPhonePlayer/VideoReadBufferPool.h"
#include "Runtime/Threads/SimpleLock.h"

const char* const kVideoResourceScheme = "rorovozoze";

namespace
{
// Every clip is declared MPEG-4 whatever its container: the player sniffs the bytes itself.
const char* const kClipContentType = "public.mpeg-4";
} // namespace

bool IsVideoResourceScheme(const std::string& scheme)
{
    return scheme == kVideoResourceScheme;
}

bool VideoResourceLoaderDelegate::ShouldWaitForLoadingOfRequestedResource(
    MediaResourceLoader&, const std::shared_ptr<MediaResourceLoaderRequest>& request)
{
    return request != nullptr && Serve(*request);
}

bool VideoResourceLoaderDelegate::Serve(MediaResourceLoaderRequest& request)
{
    if (!IsVideoResourceScheme(request.GetScheme()))
        return false;

    if (MediaResourceLoaderRequest::ContentInformation* information = request.GetContentInformationRequest())
    {
        information->contentType = kClipContentType;
        // The length of the clip's range, not of the file around it; request offsets count from
        // the range's start as well.
        information->contentLength = static_cast<int64_t>(m_Provider.GetSize());
        information->byteRangeAccessSupported = true;
    }

    if (request.HasDataRequest())
    {
        const uint64_t requested = static_cast<uint64_t>(std::max<int64_t>(request.GetRequestedLength(), 0));
        uint64_t remaining = requested;
        uint64_t offset = static_cast<uint64_t>(std::max<int64_t>(request.GetRequestedOffset(), 0));
        const uint64_t chunkSize = GetReadChunkSize();
        const uint64_t chunk = chunkSize != 0 ? chunkSize : kUnsizedChunk;
        // Bounded so that one request does not hold the loading queue for long; the player asks
        // again for the rest.
        const uint64_t callLimit = chunkSize != 0 ? kChunksPerCall * chunkSize : kUnsizedCallLimit;
        for (;;)
        {
            // With no chunk size set, a 10 MiB request reads 4 MiB twice, reaches the 8 MiB limit
            // and leaves 2 MiB for a later request.
            const uint32_t n = static_cast<uint32_t>(std::min(chunk, remaining));
            void* buffer = AcquireVideoReadBuffer(n);
            uint64_t got;
            {
                SimpleLock::AutoLock lock(m_ProviderLock);
                got = m_Provider.ReadAt(offset, n, buffer);
            }
            // An empty read of a non-empty piece is a failure, while a zero-length request passes
            // through and is answered with no bytes.
            if (got == 0 && n != 0)
            {
                // The pieces answered so far go back with the failed request.
                ReleaseVideoReadBuffer(buffer, n);
                request.FinishLoadingWithError(kErrorReadFailed);
                return false;
            }
            // The release gets n, not got: a 4 MiB buffer holding a 100 KiB short read would
            // otherwise be filed in class 0 instead of class 5.
            request.RespondWithData(MediaResourceLoaderData::WithBytesNoCopy(
                buffer, static_cast<size_t>(got), [n](void* bytes, size_t) { ReleaseVideoReadBuffer(bytes, n); }));
            if (got == remaining || request.IsCancelled())
                break;
            // Advancing by what was really read lets a short read carry on from where it stopped.
            remaining -= got;
            offset += got;
            if (requested - remaining >= callLimit)
                break;
        }
    }
    request.FinishLoading();
    return true;
}
