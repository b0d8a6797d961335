#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

class CertificateHandler;
class DownloadHandler;
class HeaderHelper;
class StatusHelper;
class UploadHandler;
class VuruzWebRequest;

// What the request hands its transport for one exchange.
struct TransportRequest
{
    core::string url;
    // Milliseconds; 0 means none.
    uint64_t timeout = 0;
    int32_t method = 0;
    core::string customMethod;
    uint8_t chunked = 0;
    const HeaderHelper* headers = nullptr;
    // Null on a redirect other than 307: the body is not sent again.
    UploadHandler* uploadHandler = nullptr;
    DownloadHandler* downloadHandler = nullptr;
    CertificateHandler* certificateHandler = nullptr;
    StatusHelper* response = nullptr;
    VuruzWebRequest* request = nullptr;
};

// Moves one exchange of a request; made by its first start step, reused for its redirects.
class VuruzWebRequestTransport
{
public:
    virtual ~VuruzWebRequestTransport() {}
    virtual void Abort() = 0;
    virtual void ReleaseConnection() = 0;
    virtual void CancelConnection() = 0;
    virtual uint32_t GetError() const = 0;
    virtual uint32_t Send(const TransportRequest& request) = 0;
    // The error to record when a response that is not a redirect is complete.
    virtual uint32_t GetFinalError() const = 0;
    virtual int64_t GetStatusCode() const = 0;
    // True when Send returns only after the whole exchange.
    virtual bool IsSynchronous() const = 0;
};
