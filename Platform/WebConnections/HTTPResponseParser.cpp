#include "Platform/WebConnections/HTTPResponseParser.h"
#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>

HTTPResponseParser::HTTPResponseParser(Listener& listener, bool bodyless)
    : m_Listener(listener), m_Bodyless(bodyless)
{
}

const std::string* HTTPResponseParser::FindHeader(const char* name) const
{
    for (const auto& header : m_Headers)
        if (strcasecmp(header.first.c_str(), name) == 0)
            return &header.second;
    return nullptr;
}

static std::string Trimmed(const std::string& text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return text.substr(begin, end - begin);
}

static bool IsTokenChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

static bool ParseDecimal(const std::string& text, uint64_t limit, uint64_t& value)
{
    if (text.empty() || text.size() > 19)
        return false;
    value = 0;
    for (char c : text)
    {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value <= limit;
}

bool HTTPResponseParser::ParseHead()
{
    // m_Head ends with the blank line; lines end with CRLF, a lone LF is taken too.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < m_Head.size())
    {
        size_t end = m_Head.find('\n', start);
        std::string line = m_Head.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    if (lines.empty())
        return false;

    const std::string& statusLine = lines[0];
    if (statusLine.compare(0, 7, "HTTP/1.") != 0 || statusLine.size() < 12 || (statusLine[7] != '0' && statusLine[7] != '1') ||
        statusLine[8] != ' ')
        return false;
    uint64_t status = 0;
    if (!ParseDecimal(statusLine.substr(9, 3), 999, status) || status < 100 ||
        (statusLine.size() > 12 && statusLine[12] != ' '))
        return false;
    m_Status = static_cast<int>(status);

    if (lines.size() - 1 > kMaxHeaderCount)
        return false;
    for (size_t i = 1; i < lines.size(); ++i)
    {
        const std::string& line = lines[i];
        const size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0)
            return false;
        const std::string name = line.substr(0, colon);
        if (!std::all_of(name.begin(), name.end(), IsTokenChar))
            return false;
        const std::string value = Trimmed(line.substr(colon + 1));
        for (char c : value)
            if ((static_cast<unsigned char>(c) < ' ' && c != '\t') || c == 127)
                return false;
        m_Headers.emplace_back(name, value);
    }

    const std::string* encoding = FindHeader("Transfer-Encoding");
    const std::string* length = FindHeader("Content-Length");
    if (encoding != nullptr)
    {
        // Only plain chunked framing; a length beside it is the classic smuggling shape, refused.
        if (strcasecmp(encoding->c_str(), "chunked") != 0 || length != nullptr)
            return false;
        m_Chunked = true;
    }
    else if (length != nullptr)
    {
        uint64_t value = 0;
        if (!ParseDecimal(*length, INT64_MAX, value))
            return false;
        for (const auto& header : m_Headers)
            if (strcasecmp(header.first.c_str(), "Content-Length") == 0 && header.second != *length)
                return false;
        m_ContentLength = static_cast<int64_t>(value);
        m_Remaining = value;
    }
    return true;
}

bool HTTPResponseParser::Feed(const uint8_t* bytes, size_t count)
{
    size_t offset = 0;
    while (offset < count && m_State != kComplete && m_State != kFailed)
    {
        if (m_State == kReadingHead)
        {
            const size_t before = m_Head.size();
            const size_t take = std::min(count - offset, kMaxHeadBytes - before);
            m_Head.append(reinterpret_cast<const char*>(bytes + offset), take);
            // The blank line may straddle the earlier piece.
            const size_t searchFrom = before >= 3 ? before - 3 : 0;
            size_t end = m_Head.find("\r\n\r\n", searchFrom);
            size_t endLength = 4;
            const size_t lfEnd = m_Head.find("\n\n", searchFrom);
            if (lfEnd != std::string::npos && (end == std::string::npos || lfEnd < end))
            {
                end = lfEnd;
                endLength = 2;
            }
            if (end == std::string::npos)
            {
                if (m_Head.size() >= kMaxHeadBytes)
                    m_State = kFailed;
                offset += take;
                continue;
            }
            const size_t headLength = end + endLength;
            offset += headLength - before;
            m_Head.resize(headLength);
            if (!ParseHead())
            {
                m_State = kFailed;
                return false;
            }
            // Interim responses carry no body; the real one follows.
            if (m_Status >= 100 && m_Status < 200)
            {
                m_Head.clear();
                m_Headers.clear();
                m_Chunked = false;
                m_ContentLength = -1;
                continue;
            }
            m_State = kReadingBody;
            m_Listener.OnHead();
            if (m_Bodyless || m_Status == 204 || m_Status == 304 || (!m_Chunked && m_ContentLength == 0))
                m_State = kComplete;
            continue;
        }
        size_t used = 0;
        if (!FeedBody(bytes + offset, count - offset, used))
        {
            m_State = kFailed;
            return false;
        }
        offset += used;
    }
    return m_State != kFailed;
}

bool HTTPResponseParser::FeedBody(const uint8_t* bytes, size_t count, size_t& used)
{
    if (m_Chunked)
        return FeedChunked(bytes, count, used);
    if (m_ContentLength < 0)
    {
        used = count;
        m_Listener.OnBody(bytes, count);
        return true;
    }
    used = static_cast<size_t>(std::min<uint64_t>(count, m_Remaining));
    m_Remaining -= used;
    if (used > 0)
        m_Listener.OnBody(bytes, used);
    if (m_Remaining == 0)
        m_State = kComplete;
    return true;
}

bool HTTPResponseParser::FeedChunked(const uint8_t* bytes, size_t count, size_t& used)
{
    used = 0;
    while (used < count && m_State == kReadingBody)
    {
        if (m_ChunkStep == kChunkData)
        {
            const size_t take = static_cast<size_t>(std::min<uint64_t>(count - used, m_Remaining));
            m_Listener.OnBody(bytes + used, take);
            used += take;
            m_Remaining -= take;
            if (m_Remaining == 0)
                m_ChunkStep = kChunkDataEnd;
            continue;
        }
        const char c = static_cast<char>(bytes[used++]);
        if (c != '\n')
        {
            // Size lines and trailer lines are short; a longer one is an attack, not a response.
            if (m_Line.size() >= 1024)
                return false;
            m_Line.push_back(c);
            continue;
        }
        if (!m_Line.empty() && m_Line.back() == '\r')
            m_Line.pop_back();
        std::string line;
        line.swap(m_Line);
        if (m_ChunkStep == kChunkDataEnd)
        {
            if (!line.empty())
                return false;
            m_ChunkStep = kChunkSize;
        }
        else if (m_ChunkStep == kChunkSize)
        {
            const std::string digits = Trimmed(line.substr(0, line.find(';')));
            if (digits.empty() || digits.size() > 15)
                return false;
            uint64_t size = 0;
            for (char d : digits)
            {
                if (!std::isxdigit(static_cast<unsigned char>(d)))
                    return false;
                size = size * 16 + static_cast<uint64_t>(std::isdigit(static_cast<unsigned char>(d)) ? d - '0' : (std::tolower(d) - 'a' + 10));
            }
            m_Remaining = size;
            m_ChunkStep = size == 0 ? kChunkTrailer : kChunkData;
        }
        else if (line.empty())
            m_State = kComplete;
    }
    return true;
}

bool HTTPResponseParser::FinishAtClose()
{
    if (m_State == kReadingBody && !m_Chunked && m_ContentLength < 0)
        m_State = kComplete;
    if (m_State != kComplete)
        m_State = kFailed;
    return m_State == kComplete;
}
