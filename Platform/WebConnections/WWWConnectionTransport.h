#pragma once
#include <cstdint>

// What a web connection tells the engine's transport that owns it, in this order for one exchange:
// the status, every header, the end of the headers, the body chunks, then a failure (if any) and
// the finish. Declared below both: the shell's connection calls it, the engine's web request
// transport fills it. Every call comes on a thread of the web operation queue.
class WWWConnectionTransport
{
public:
    virtual ~WWWConnectionTransport() {}
    virtual void OnResponseStatus(int32_t status) = 0;
    virtual void OnResponseHeader(const char* name, const char* value) = 0;
    // 0 when the response states no length, and for a redirect.
    virtual void OnResponseHeadersDone(int32_t expectedLength) = 0;
    virtual void OnResponseData(const void* bytes, int32_t length, int32_t expectedLength) = 0;
    // A platform URL error code.
    virtual void OnConnectionFailed(int32_t platformErrorCode) = 0;
    virtual void OnConnectionFinished() = 0;
    virtual void OnBodyBytesSent(int64_t totalBytesWritten) = 0;
    // The next upload bytes: size in is what the connection takes, out what there is; null and 0
    // when there are none.
    virtual const void* GetUploadChunk(uint32_t* size) = 0;
    virtual void OnUploadChunkWritten(uint32_t bytesWritten) = 0;
    // Non-zero accepts the server's certificate (DER).
    virtual int ValidateCertificateChain(const void* der, uint32_t length) = 0;
};
