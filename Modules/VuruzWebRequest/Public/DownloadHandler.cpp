#include "Modules/VuruzWebRequest/Public/DownloadHandler.h"
#include <algorithm>
#include "Modules/VuruzWebRequest/Public/HeaderHelper.h"
#include "Runtime/Input/TimeSinceStartup.h"

namespace
{
// Leading white space, an optional "+", then digits; a "-" or no digits is 0.
uint64_t ParseContentLength(const char* text)
{
    while (*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n' || *text == '\f' || *text == '\v')
        ++text;
    if (*text == '+')
        ++text;
    uint64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value * 10 + static_cast<uint64_t>(*text - '0');
    return value;
}
} // namespace

uint32_t DownloadHandler::OnStart()
{
    m_StartTime = GetTimeSinceStartup();
    return 0;
}

void DownloadHandler::OnReceiveHeaders(const HeaderHelper& headers)
{
    if (const core::string* type = headers.FindHeader("Content-Type"))
        SetContentType(*type);
    if (const core::string* length = headers.FindHeader("Content-Length"))
    {
        m_ExpectedLength = ParseContentLength(length->c_str());
        m_ContentLengthKnown.store(1, std::memory_order_release);
    }
}

double DownloadHandler::GetRemainingTime() const
{
    // 64 bits: a body past 2 GiB must not turn the estimate negative.
    const uint64_t received = GetReceivedBytes();
    const uint64_t size = GetDataSize();
    const uint64_t remaining = size > received ? size - received : 0;
    // Nothing left is no time left, also before the first byte (0 / 0 would be NaN).
    if (remaining == 0)
        return 0.0;
    const double rate = static_cast<double>(received) / std::max(GetTimeSinceStartup() - m_StartTime, 0.1);
    return static_cast<double>(remaining) / rate;
}
