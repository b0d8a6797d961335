#pragma once
#include <cstdint>

// What a web connection tells the engine's transport that owns it. Declared here, where it is
// called; the engine's web request transport fills it. Every call comes on a thread of the web
// operation queue.
class WWWConnectionTransport
{
public:
    virtual ~WWWConnectionTransport() {}
    virtual void ReceiveStatus(int64_t status) = 0;
    virtual void ReceiveHeader(const char* name, const char* value) = 0;
    // 0 when the response states no length.
    virtual void ReceiveContentLength(int32_t expectedLength) = 0;
    virtual void ReceiveData(const void* bytes, int32_t count, int32_t expectedLength) = 0;
    virtual void ReceiveError(int32_t platformErrorCode) = 0;
    virtual void Finished() = 0;
    virtual void UploadProgress(int64_t totalBytesSent) = 0;
    // The next upload bytes, at most capacity; length 0 when there are none.
    virtual const void* GetUploadData(uint32_t capacity, uint32_t* length) = 0;
    virtual void ConsumeUploadData(uint32_t bytesTaken) = 0;
    // Non-zero accepts the server's certificate (DER).
    virtual int ValidateCertificate(const void* der, uint32_t length) = 0;
};
