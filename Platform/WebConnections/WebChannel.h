#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "Platform/WebConnections/URLAuthenticationChallenge.h"

// One TCP connection to a web server, plain or under TLS. The TLS side always checks the peer: the
// chain against the trust anchors and the host name against the certificate; what it found comes
// back as a trust result that the connection's owner decides on. Blocking, with a timeout on every
// socket wait; Shutdown from another thread ends any wait at once.
class WebChannel
{
public:
    WebChannel();
    ~WebChannel();

    // Tests and sandboxed runs: every host but "localhost" and the loopback addresses is one that
    // cannot be found.
    static void SetLoopbackOnly(bool loopbackOnly);

    // A URL error code (0 for success).
    int Connect(const std::string& host, int port, double timeoutSeconds);
    // The handshake; on success the chain and the trust result are set.
    int StartTLS(const std::string& host);
    URLAuthenticationChallenge::TrustResult GetTrustResult() const { return m_TrustResult; }
    const std::vector<std::vector<uint8_t>>& GetPeerChain() const { return m_PeerChain; }

    int WriteAll(const uint8_t* bytes, size_t count);
    // Bytes read, 0 at the peer's close, or a negative URL error code.
    long Read(uint8_t* bytes, size_t capacity);
    void Shutdown();

private:
    static int SendCallback(void* context, const unsigned char* bytes, size_t count);
    static int ReceiveCallback(void* context, unsigned char* bytes, size_t count);
    long RawRead(uint8_t* bytes, size_t capacity);
    long RawWrite(const uint8_t* bytes, size_t count);
    int ErrorFromErrno() const;

    struct TLSState;
    std::mutex m_SocketLock;
    int m_Socket = -1;
    std::atomic<bool> m_ShutDown{false};
    std::unique_ptr<TLSState> m_TLS;
    URLAuthenticationChallenge::TrustResult m_TrustResult = URLAuthenticationChallenge::kTrustInvalid;
    std::vector<std::vector<uint8_t>> m_PeerChain;
};
