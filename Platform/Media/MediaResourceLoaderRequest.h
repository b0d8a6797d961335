#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class MediaResourceLoaderData;

// What the player asks a resource loader's delegate for: the resource's facts (content information),
// a byte range (data), or both. The delegate answers on its queue and finishes the request; the player
// keeps the answered data until it lets go of the request.
class MediaResourceLoaderRequest
{
public:
    enum State
    {
        kPending,
        kFinished,
        kFailed,
        kCancelled,
    };

    struct ContentInformation
    {
        std::string contentType;
        int64_t contentLength = 0;
        bool byteRangeAccessSupported = false;
    };

    // Url: the whole text, "scheme://rest". A data request of length 0 asks for nothing.
    MediaResourceLoaderRequest(std::string url, bool wantsContentInformation, bool wantsData, int64_t requestedOffset,
                               int64_t requestedLength);
    ~MediaResourceLoaderRequest();
    MediaResourceLoaderRequest(const MediaResourceLoaderRequest&) = delete;
    MediaResourceLoaderRequest& operator=(const MediaResourceLoaderRequest&) = delete;

    const std::string& GetURL() const { return m_URL; }
    // The text before "://", empty when there is none.
    std::string GetScheme() const;

    // Null when the request does not ask for it.
    ContentInformation* GetContentInformationRequest() { return m_WantsContentInformation ? &m_ContentInformation : nullptr; }
    bool HasDataRequest() const { return m_WantsData; }
    int64_t GetRequestedOffset() const { return m_RequestedOffset; }
    int64_t GetRequestedLength() const { return m_RequestedLength; }
    // Where the next answered byte lands.
    int64_t GetCurrentOffset() const;

    // The delegate's side, any thread.
    void RespondWithData(std::shared_ptr<MediaResourceLoaderData> data);
    void FinishLoading();
    // A failed request drops what it was answered: the player cannot use part of a failed load.
    void FinishLoadingWithError(int32_t code);
    bool IsCancelled() const { return m_State.load(std::memory_order_acquire) == kCancelled; }

    // The player's side.
    void Cancel();
    State GetState() const { return m_State.load(std::memory_order_acquire); }
    int32_t GetErrorCode() const { return m_ErrorCode; }
    std::vector<std::shared_ptr<MediaResourceLoaderData>> GetResponses() const;
    // Lets go of every answered piece.
    void DropResponses();
    // The answered bytes in order, copied out.
    std::vector<uint8_t> CopyResponseBytes() const;

private:
    std::string m_URL;
    bool m_WantsContentInformation;
    bool m_WantsData;
    int64_t m_RequestedOffset;
    int64_t m_RequestedLength;
    ContentInformation m_ContentInformation;
    std::atomic<State> m_State{kPending};
    int32_t m_ErrorCode = 0;
    mutable std::mutex m_Mutex;
    std::vector<std::shared_ptr<MediaResourceLoaderData>> m_Responses;
    int64_t m_Answered = 0;
};
