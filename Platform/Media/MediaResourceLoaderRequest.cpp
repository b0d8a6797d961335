/*
 * Holds one request's answers and its outcome. The delegate's side adds pieces and then finishes
 * or fails the request, while the player's side may cancel it. The state leaves kPending once, by
 * an atomic exchange, so the first of finish, fail and cancel wins. m_Mutex guards the pieces and
 * the running byte count.
 */
#include "Platform/Media/MediaResourceLoaderRequest.h"
#include <cstring>
#include <utility>
#include "Platform/Media/MediaResourceLoaderData.h"

MediaResourceLoaderRequest::MediaResourceLoaderRequest(std::string url, bool wantsContentInformation, bool wantsData,
                                                       int64_t requestedOffset, int64_t requestedLength)
    : m_URL(std::move(url)), m_WantsContentInformation(wantsContentInformation), m_WantsData(wantsData),
      m_RequestedOffset(requestedOffset), m_RequestedLength(requestedLength)
{
}

MediaResourceLoaderRequest::~MediaResourceLoaderRequest() = default;

std::string MediaResourceLoaderRequest::GetScheme() const
{
    const size_t end = m_URL.find("://");
    return end == std::string::npos ? std::string() : m_URL.substr(0, end);
}

int64_t MediaResourceLoaderRequest::GetCurrentOffset() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // A requested offset of 100 with pieces of 40 and 20 bytes gives 160. Dropping the pieces does
    // not move it back.
    return m_RequestedOffset + m_Answered;
}

void MediaResourceLoaderRequest::RespondWithData(std::shared_ptr<MediaResourceLoaderData> data)
{
    if (data == nullptr)
        return;
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Answered += static_cast<int64_t>(data->GetLength());
    m_Responses.push_back(std::move(data));
}

void MediaResourceLoaderRequest::FinishLoading()
{
    // A local, because a failed exchange overwrites the expected value with the state it found.
    State pending = kPending;
    m_State.compare_exchange_strong(pending, kFinished, std::memory_order_acq_rel);
}

void MediaResourceLoaderRequest::FinishLoadingWithError(int32_t code)
{
    State pending = kPending;
    // Only the call that ends the request records its code; after a finish or a cancel the earlier
    // outcome stands.
    if (m_State.compare_exchange_strong(pending, kFailed, std::memory_order_acq_rel))
        m_ErrorCode = code;
    DropResponses();
}

void MediaResourceLoaderRequest::Cancel()
{
    State pending = kPending;
    m_State.compare_exchange_strong(pending, kCancelled, std::memory_order_acq_rel);
}

std::vector<std::shared_ptr<MediaResourceLoaderData>> MediaResourceLoaderRequest::GetResponses() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Responses;
}

void MediaResourceLoaderRequest::DropResponses()
{
    // Declared outside the locked block so the pieces die after the unlock: the last reference
    // runs the client's deallocator, which may call back into this request.
    std::vector<std::shared_ptr<MediaResourceLoaderData>> dropped;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        dropped.swap(m_Responses);
    }
}

std::vector<uint8_t> MediaResourceLoaderRequest::CopyResponseBytes() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::vector<uint8_t> bytes;
    for (const std::shared_ptr<MediaResourceLoaderData>& data : m_Responses)
    {
        const size_t at = bytes.size();
        bytes.resize(at + data->GetLength());
        // An empty piece may carry a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (data->GetLength() != 0)
            std::memcpy(bytes.data() + at, data->GetBytes(), data->GetLength());
    }
    return bytes;
}
