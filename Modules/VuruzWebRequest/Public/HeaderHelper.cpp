#include "Modules/VuruzWebRequest/Public/HeaderHelper.h"
#include <cstring>
#include "Modules/VuruzWebRequest/Public/WebRequestErrors.h"
#include "Runtime/Utilities/StringUtilities.h"

namespace
{
const char* const kSystemHeaders[] = {
    "Accept-Charset", "Access-Control-Request-Headers", "Access-Control-Request-Method", "Connection",
    "Content-Length", "Date", "DNT", "Expect", "Host", "Keep-Alive", "Origin", "Referer", "TE", "Trailer",
    "Transfer-Encoding", "Upgrade", "Via", "X-Vuruz-Version",
};
static_assert(sizeof(kSystemHeaders) / sizeof(kSystemHeaders[0]) == 18, "the system-specified names");

const char* const kCommentFreeHeaders[] = {"Accept-Encoding", "Accept-Language", "From"};

bool IsSeparator(unsigned char c)
{
    return c != 0 && std::strchr("()<>@,;:\\\"/[]?={}", c) != nullptr;
}

bool IsListed(const char* name, const char* const* list, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (StrICmp(name, list[i]) == 0)
            return true;
    return false;
}
} // namespace

HeaderHelper::HeaderHelper() : m_Headers(kMemWebRequest) {}

WebHeader* HeaderHelper::Find(const char* name)
{
    for (WebHeader& header : m_Headers)
        if (StrICmp(header.name.c_str(), name) == 0)
            return &header;
    return nullptr;
}

const core::string* HeaderHelper::FindHeader(const char* name) const
{
    for (const WebHeader& header : m_Headers)
        if (StrICmp(header.name.c_str(), name) == 0)
            return &header.value;
    return nullptr;
}

void HeaderHelper::SetHeader(const core::string& name, const core::string& value, bool replace)
{
    if (WebHeader* existing = Find(name.c_str()))
    {
        if (replace)
            existing->value = value;
        else
        {
            existing->value += ",";
            existing->value += value;
        }
        return;
    }
    WebHeader& added = m_Headers.emplace_back();
    added.name = core::string(name, kMemWebRequest);
    added.value = core::string(value, kMemWebRequest);
}

bool HeaderHelper::IsValidHeaderName(const core::string& name)
{
    if (name.empty())
        return false;
    for (size_t i = 0; i < name.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x21 || c > 0x7E || IsSeparator(c))
            return false;
    }
    return true;
}

bool HeaderHelper::IsValidHeaderValue(const core::string& value, bool allowComments)
{
    bool inQuotes = false;
    int depth = 0;
    const size_t size = value.size();
    for (size_t i = 0; i < size; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(value[i]);
        if (c == '"')
        {
            inQuotes = !inQuotes;
            continue;
        }
        if (c == '\\')
        {
            if (!inQuotes || i + 1 >= size)
                return false;
            ++i;
            continue;
        }
        if (c == '\r')
        {
            // Only a folded line: CR LF then a blank.
            if (i + 2 >= size || value[i + 1] != '\n' || (value[i + 2] != '\t' && value[i + 2] != ' '))
                return false;
            i += 2;
            continue;
        }
        if (!inQuotes && c == '(')
        {
            if (!allowComments)
                return false;
            ++depth;
            continue;
        }
        if (!inQuotes && c == ')')
        {
            if (depth == 0)
                return false;
            --depth;
            continue;
        }
        if (c < 0x20 || c >= 0x7F)
            return false;
    }
    return !inQuotes && depth == 0;
}

uint32_t HeaderHelper::SetRequestHeader(const core::string& name, const core::string& value, bool replace)
{
    if (!IsValidHeaderName(name))
        return kWebErrorHeaderNameContainsInvalidCharacters;
    const bool allowComments = !IsListed(name.c_str(), kCommentFreeHeaders, sizeof(kCommentFreeHeaders) / sizeof(kCommentFreeHeaders[0]));
    if (!IsValidHeaderValue(value, allowComments))
        return kWebErrorHeaderValueContainsInvalidCharacters;
    if (BeginsWithCaseInsensitive(name.c_str(), "sec-") || BeginsWithCaseInsensitive(name.c_str(), "proxy-"))
        return kWebErrorCannotOverrideSystemHeaders;
    // Letter case does not make a different header: "content-length" would override the transport's.
    if (IsListed(name.c_str(), kSystemHeaders, sizeof(kSystemHeaders) / sizeof(kSystemHeaders[0])))
        return kWebErrorCannotOverrideSystemHeaders;
    SetHeader(name, value, replace);
    return kWebErrorOK;
}
