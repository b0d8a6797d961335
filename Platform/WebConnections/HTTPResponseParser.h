#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// An HTTP/1.1 response read from the wire in whatever pieces the socket gives. The head is held until
// it is whole; body bytes are handed on as they come, with the chunk framing taken off. Everything
// the server says is checked against fixed limits, so a hostile server can't make us hold more than
// one head of at most kMaxHeadBytes.
class HTTPResponseParser
{
public:
    enum State
    {
        kReadingHead,
        kReadingBody,
        kComplete,
        kFailed,
    };

    static const size_t kMaxHeadBytes = 64 * 1024;
    static const size_t kMaxHeaderCount = 256;

    struct Listener
    {
        virtual ~Listener() {}
        virtual void OnHead() = 0;
        virtual void OnBody(const uint8_t* bytes, size_t count) = 0;
    };

    // bodyless: the response to a HEAD request, which has a length but no body.
    explicit HTTPResponseParser(Listener& listener, bool bodyless = false);

    // Takes every byte given; false once the response is malformed. Bytes after the end are ignored.
    bool Feed(const uint8_t* bytes, size_t count);
    // The peer closed: true when that ends the response (a body without framing), false when the
    // response was cut short.
    bool FinishAtClose();

    State GetState() const { return m_State; }
    int GetStatus() const { return m_Status; }
    // -1 when the response gives no length (chunked or up to the close).
    int64_t GetContentLength() const { return m_ContentLength; }
    const std::vector<std::pair<std::string, std::string>>& GetHeaders() const { return m_Headers; }
    // The first value of the header, names compared ignoring case; null when absent.
    const std::string* FindHeader(const char* name) const;

private:
    bool ParseHead();
    bool FeedBody(const uint8_t* bytes, size_t count, size_t& used);
    bool FeedChunked(const uint8_t* bytes, size_t count, size_t& used);

    enum ChunkStep
    {
        kChunkSize,
        kChunkData,
        kChunkDataEnd,
        kChunkTrailer,
    };

    Listener& m_Listener;
    bool m_Bodyless;
    State m_State = kReadingHead;
    std::string m_Head;
    int m_Status = 0;
    int64_t m_ContentLength = -1;
    bool m_Chunked = false;
    uint64_t m_Remaining = 0;
    ChunkStep m_ChunkStep = kChunkSize;
    std::string m_Line;
    std::vector<std::pair<std::string, std::string>> m_Headers;
};
