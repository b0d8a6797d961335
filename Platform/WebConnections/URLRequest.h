#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "Platform/WebConnections/BoundStreamPair.h"
#include "Platform/WebConnections/WebURL.h"

typedef std::vector<std::pair<std::string, std::string>> HTTPHeaderList;

// The mutable URL request of the platform.
struct URLRequest
{
    enum CachePolicy
    {
        kUseProtocolCachePolicy = 0,
        kReloadIgnoringLocalCacheData = 1,
    };

    WebURL url;
    std::string method = "GET";
    HTTPHeaderList headers;
    std::vector<uint8_t> body;
    // Read end of a bound pair; when set the body goes out chunked, as the writer feeds it.
    std::shared_ptr<BoundStreamPair> bodyStream;
    double timeoutSeconds = 60.0;
    CachePolicy cachePolicy = kUseProtocolCachePolicy;

    // Replaces the value of a header, names compared ignoring case, or adds it.
    void SetHeader(const std::string& name, const std::string& value);
    const std::string* FindHeader(const char* name) const;
};

// The platform's HTTP response: what the connection hands the delegate before the body.
struct URLResponse
{
    WebURL url;
    int statusCode = 0;
    HTTPHeaderList headers;
    // -1 when the response states none.
    int64_t expectedContentLength = -1;
    bool isHTTP = true;

    const std::string* FindHeader(const char* name) const;
};
