/*
 * Looks up and replaces headers in one list shared in form by requests and responses, matching
 * names without regard to ASCII case.
 */
#include "Platform/WebConnections/URLRequest.h"
#include <strings.h>

// Returns a pointer into the list, so adding a header afterwards may leave it dangling; with
// duplicate names the first one wins.
static const std::string* FindIn(const HTTPHeaderList& headers, const char* name)
{
    for (const auto& header : headers)
        if (strcasecmp(header.first.c_str(), name) == 0)
            return &header.second;
    return nullptr;
}

void URLRequest::SetHeader(const std::string& name, const std::string& value)
{
    for (auto& header : headers)
        if (strcasecmp(header.first.c_str(), name.c_str()) == 0)
        {
            header.second = value;
            return;
        }
    headers.emplace_back(name, value);
}

const std::string* URLRequest::FindHeader(const char* name) const
{
    return FindIn(headers, name);
}

const std::string* URLResponse::FindHeader(const char* name) const
{
    return FindIn(headers, name);
}
