/*
 * Finds the first BEGIN marker and the next END marker in a text and Base64-decodes what lies
 * between them. The search works on pointers and lengths, so the text needs no terminator. Library
 * failures are translated into the TLS error codes, and the label is skipped without being
 * checked.
 */
#include "Modules/TLS/TlsPem.h"
#include <cstring>
#include <mbedtls/base64.h>
#include "Modules/TLS/TlsObjects.h"

namespace
{
const char kBegin[] = "-----BEGIN ";
const char kEnd[] = "-----END ";

const char* Find(const char* from, const char* end, const char* marker)
{
    const size_t markerLength = std::strlen(marker);
    for (const char* p = from; p + markerLength <= end; ++p)
        if (std::memcmp(p, marker, markerLength) == 0)
            return p;
    return nullptr;
}

bool IsSpace(char c)
{
    return c == ' ' || (c >= 9 && c <= 13);
}
} // namespace

size_t TlsDecodePemBlock(const char* text, size_t length, uint8_t* out, TlsErrorState* state)
{
    const char* const end = text + length;
    const char* begin = Find(text, end, kBegin);
    const char* close = begin != nullptr ? Find(begin + sizeof(kBegin) - 1, end, kEnd) : nullptr;
    if (close == nullptr)
    {
        TlsErrorStateRaise(state, kTlsErrorInvalidFormat);
        return 0;
    }
    // The label runs to the next "-"; the dashes and the line break after it are not Base64.
    const char* body = begin + sizeof(kBegin) - 1;
    // With "-----BEGIN X-----", a line feed and "TUlJ", the label ends at offset 12, the body
    // starts at 18 and decodes to the three bytes "MII".
    while (body < close && *body != '-')
        ++body;
    while (body < close && (*body == '-' || IsSpace(*body)))
        ++body;
    // A zero byte ahead of the END marker cuts the body short.
    const char* bodyEnd = static_cast<const char*>(std::memchr(body, 0, close - body));
    if (bodyEnd == nullptr)
        bodyEnd = close;
    const size_t bodyLength = bodyEnd - body;
    // Fewer than four characters cannot form a Base64 group; an empty body passes and decodes to
    // zero bytes.
    if (bodyLength >= 1 && bodyLength <= 3)
    {
        TlsErrorStateRaise(state, kTlsErrorInvalidArgument);
        return 0;
    }
    size_t written = 0;
    const int result = mbedtls_base64_decode(out, length, &written, reinterpret_cast<const unsigned char*>(body), bodyLength);
    if (result == MBEDTLS_ERR_BASE64_INVALID_CHARACTER)
        TlsErrorStateRaise(state, kTlsErrorInvalidFormat);
    else if (result == MBEDTLS_ERR_BASE64_BUFFER_TOO_SMALL)
        TlsErrorStateRaise(state, kTlsErrorBufferTooSmall);
    else if (result != 0)
        TlsErrorStateRaiseWithNumber(state, kTlsErrorInternal, result);
    return result == 0 ? written : 0;
}
