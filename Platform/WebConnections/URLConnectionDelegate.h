#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include "Platform/WebConnections/URLAuthenticationChallenge.h"
#include "Platform/WebConnections/URLRequest.h"

class URLConnection;

// The URL connection's delegate and data delegate. Every call comes on a thread of the connection's
// delegate queue; none comes after the connection was cancelled.
class URLConnectionDelegate
{
public:
    virtual ~URLConnectionDelegate() {}
    // A redirect: return the request to follow, or null to stop.
    virtual std::unique_ptr<URLRequest> WillSendRequest(URLConnection& connection, std::unique_ptr<URLRequest> proposed,
                                                        const URLResponse* redirectResponse) = 0;
    virtual void DidReceiveResponse(URLConnection& connection, const URLResponse& response) = 0;
    virtual void DidReceiveData(URLConnection& connection, const uint8_t* bytes, size_t count) = 0;
    virtual void DidFailWithError(URLConnection& connection, int code) = 0;
    virtual void DidFinishLoading(URLConnection& connection) = 0;
    virtual void DidSendBodyData(URLConnection& connection, int64_t bytesWritten, int64_t totalBytesWritten,
                                 int64_t totalBytesExpectedToWrite) = 0;
    // The delegate answers through the challenge's calls; no answer is default handling.
    virtual void WillSendRequestForAuthenticationChallenge(URLConnection& connection, URLAuthenticationChallenge& challenge) = 0;
};
