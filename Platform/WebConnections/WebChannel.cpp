/*
 * Carries bytes between a connection and a server over a blocking TCP socket, plain or wrapped in
 * TLS. Connect has to succeed first; StartTLS may follow, and from then on WriteAll and Read go
 * through the TLS session, which calls back into the same raw socket routines. Shutdown may come
 * from another thread: it sets a flag and shuts the socket down to wake a blocked call, and the
 * flag turns the resulting error or end of stream into a cancellation. Failures travel as negative
 * URL error codes, so a count of zero or more means success.
 */
#include "Platform/WebConnections/WebChannel.h"
#include <cerrno>
#include <cmath>
#include <cstring>
#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/net_sockets.h>
#include <mbedtls/ssl.h>
#include <mbedtls/x509_crt.h>
#include <arpa/inet.h>
#include <netdb.h>
#include <strings.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include "Platform/Security/SecTrustAnchors.h"
#include "Platform/WebConnections/URLError.h"
#include "Platform/WebConnections/WebTrustStore.h"

namespace
{
// Shared by every channel in the process; it is read once at the start of Connect, so a change
// leaves connections already made alone.
std::atomic<bool> s_LoopbackOnly{false};

bool IsLoopbackHost(const std::string& host)
{
    if (strcasecmp(host.c_str(), "localhost") == 0)
        return true;
    in_addr v4;
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6;
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}
} // namespace

struct WebChannel::TLSState
{
    mbedtls_entropy_context entropy;
    mbedtls_ctr_drbg_context random;
    mbedtls_ssl_config config;
    mbedtls_ssl_context ssl;
    // The TLS configuration stores just a raw pointer to the chain, so this reference keeps the
    // set alive for the session even if the current anchors are replaced. As a member it is
    // released after the destructor body has freed the contexts that use it.
    std::shared_ptr<const SecTrustAnchors::Set> anchors;

    TLSState()
    {
        mbedtls_entropy_init(&entropy);
        mbedtls_ctr_drbg_init(&random);
        mbedtls_ssl_config_init(&config);
        mbedtls_ssl_init(&ssl);
    }
    ~TLSState()
    {
        // Users go before what they use: the session points at the configuration, which points at
        // the random generator, which draws on the entropy source.
        mbedtls_ssl_free(&ssl);
        mbedtls_ssl_config_free(&config);
        mbedtls_ctr_drbg_free(&random);
        mbedtls_entropy_free(&entropy);
    }
};

WebChannel::WebChannel() {}

WebChannel::~WebChannel()
{
    m_TLS.reset();
    std::lock_guard<std::mutex> lock(m_SocketLock);
    if (m_Socket >= 0)
        close(m_Socket);
}

// The cancel flag is tested first because a socket shut down locally fails with ordinary errors
// that would otherwise be reported as a lost connection. Call it right after the failing system
// call, before anything else can change errno.
int WebChannel::ErrorFromErrno() const
{
    if (m_ShutDown)
        return kURLErrorCancelled;
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ETIMEDOUT)
        return kURLErrorTimedOut;
    if (errno == ECONNREFUSED)
        return kURLErrorCannotConnectToHost;
    return kURLErrorNetworkConnectionLost;
}

void WebChannel::SetLoopbackOnly(bool loopbackOnly)
{
    s_LoopbackOnly.store(loopbackOnly, std::memory_order_release);
}

int WebChannel::Connect(const std::string& host, int port, double timeoutSeconds)
{
    // Decided before any look-up, so that a loopback-only run never asks a name server.
    if (s_LoopbackOnly.load(std::memory_order_acquire) && !IsLoopbackHost(host))
        return kURLErrorCannotFindHost;
    addrinfo hints = {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* addresses = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &addresses) != 0 || addresses == nullptr)
        return kURLErrorCannotFindHost;

    // An all-zero timeval means no time limit to the socket options, and it stays that way for
    // zero, negative or very large intervals. Otherwise 2.5 seconds becomes tv_sec 2 and tv_usec
    // 500000. The limit applies to each blocking call, not to the exchange as a whole.
    timeval timeout = {};
    // A day or more is no limit in practice; the platform takes huge intervals the same way.
    if (timeoutSeconds > 0 && timeoutSeconds < 86400.0)
    {
        timeout.tv_sec = static_cast<time_t>(timeoutSeconds);
        timeout.tv_usec = static_cast<suseconds_t>((timeoutSeconds - std::floor(timeoutSeconds)) * 1e6);
    }
    int result = kURLErrorCannotConnectToHost;
    // Tries the resolved addresses in the resolver's order and keeps the first that connects; when
    // all fail, the error of the last attempted connect is returned.
    for (addrinfo* address = addresses; address != nullptr; address = address->ai_next)
    {
        const int fd = socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
        if (fd < 0)
            continue;
        // SO_SNDTIMEO bounds connect too on Linux.
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
        const int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        {
            // A Shutdown that ran before this point found no descriptor to act on, so the flag is
            // looked at again under the same lock that publishes the new one.
            std::lock_guard<std::mutex> lock(m_SocketLock);
            m_Socket = fd;
            if (m_ShutDown)
                shutdown(fd, SHUT_RDWR);
        }
        if (connect(fd, address->ai_addr, address->ai_addrlen) == 0 && !m_ShutDown)
        {
            result = 0;
            break;
        }
        result = (errno == EINPROGRESS || errno == EAGAIN) ? kURLErrorTimedOut : ErrorFromErrno();
        // Closing and forgetting the descriptor under one lock keeps Shutdown from acting on a
        // number the system has already given to another file.
        std::lock_guard<std::mutex> lock(m_SocketLock);
        close(fd);
        m_Socket = -1;
        if (m_ShutDown)
            break;
    }
    freeaddrinfo(addresses);
    return result;
}

// Wakes a blocked call but leaves the descriptor open, since the thread using it may still be
// inside recv or send; closing is left to Connect's failure path and the destructor.
void WebChannel::Shutdown()
{
    std::lock_guard<std::mutex> lock(m_SocketLock);
    m_ShutDown = true;
    if (m_Socket >= 0)
        shutdown(m_Socket, SHUT_RDWR);
}

long WebChannel::RawRead(uint8_t* bytes, size_t capacity)
{
    for (;;)
    {
        // After a local shutdown recv returns 0, just as when the server closes, so the flag
        // decides between a cancellation and a real end of stream. A signal merely restarts the
        // call.
        const ssize_t count = recv(m_Socket, bytes, capacity, 0);
        if (count >= 0)
            return m_ShutDown ? static_cast<long>(kURLErrorCancelled) : static_cast<long>(count);
        if (errno != EINTR)
            return ErrorFromErrno();
    }
}

long WebChannel::RawWrite(const uint8_t* bytes, size_t count)
{
    for (;;)
    {
        // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE,
        // which ends the process by default. Fewer bytes than asked may be taken; WriteAll sends
        // the rest.
        const ssize_t sent = send(m_Socket, bytes, count, MSG_NOSIGNAL);
        if (sent >= 0)
            return static_cast<long>(sent);
        if (errno != EINTR)
            return ErrorFromErrno();
    }
}

int WebChannel::SendCallback(void* context, const unsigned char* bytes, size_t count)
{
    const long sent = static_cast<WebChannel*>(context)->RawWrite(bytes, count);
    return sent < 0 ? MBEDTLS_ERR_NET_SEND_FAILED : static_cast<int>(sent);
}

int WebChannel::ReceiveCallback(void* context, unsigned char* bytes, size_t count)
{
    const long received = static_cast<WebChannel*>(context)->RawRead(bytes, count);
    // The timeout keeps a code of its own so that the handshake and Read can report it as such;
    // other failures collapse into one library code.
    if (received == kURLErrorTimedOut)
        return MBEDTLS_ERR_SSL_TIMEOUT;
    return received < 0 ? MBEDTLS_ERR_NET_RECV_FAILED : static_cast<int>(received);
}

// A return of 0 means the handshake completed, not that the server is trusted: that verdict is
// left in m_TrustResult for the owner to act on before sending anything. The host serves both as
// the name announced to the server and as the name the certificate must match.
int WebChannel::StartTLS(const std::string& host)
{
    m_TLS.reset(new TLSState());
    TLSState& tls = *m_TLS;
    static const char kPersonalisation[] = "WebChannel";
    if (mbedtls_ctr_drbg_seed(&tls.random, mbedtls_entropy_func, &tls.entropy,
                              reinterpret_cast<const unsigned char*>(kPersonalisation), sizeof(kPersonalisation)) != 0)
        return kURLErrorSecureConnectionFailed;
    if (mbedtls_ssl_config_defaults(&tls.config, MBEDTLS_SSL_IS_CLIENT, MBEDTLS_SSL_TRANSPORT_STREAM, MBEDTLS_SSL_PRESET_DEFAULT) != 0)
        return kURLErrorSecureConnectionFailed;
    mbedtls_ssl_conf_min_version(&tls.config, MBEDTLS_SSL_MAJOR_VERSION_3, MBEDTLS_SSL_MINOR_VERSION_3);
    mbedtls_ssl_conf_rng(&tls.config, mbedtls_ctr_drbg_random, &tls.random);
    // The chain is always checked; the verdict is kept so that the owner, not the handshake, decides
    // on a chain that the anchors don't vouch for.
    tls.anchors = SecTrustAnchors::Current();
    mbedtls_ssl_conf_ca_chain(&tls.config, tls.anchors->chain, nullptr);
    mbedtls_ssl_conf_authmode(&tls.config, MBEDTLS_SSL_VERIFY_OPTIONAL);
    if (mbedtls_ssl_setup(&tls.ssl, &tls.config) != 0 || mbedtls_ssl_set_hostname(&tls.ssl, host.c_str()) != 0)
        return kURLErrorSecureConnectionFailed;
    mbedtls_ssl_set_bio(&tls.ssl, this, SendCallback, ReceiveCallback, nullptr);

    int step;
    while ((step = mbedtls_ssl_handshake(&tls.ssl)) != 0)
    {
        if (step == MBEDTLS_ERR_SSL_WANT_READ || step == MBEDTLS_ERR_SSL_WANT_WRITE)
            continue;
        if (m_ShutDown)
            return kURLErrorCancelled;
        return step == MBEDTLS_ERR_SSL_TIMEOUT ? kURLErrorTimedOut : kURLErrorSecureConnectionFailed;
    }

    // The certificates belong to the TLS session, so their DER bytes are copied out, in the order
    // the library links them.
    m_PeerChain.clear();
    for (const mbedtls_x509_crt* certificate = mbedtls_ssl_get_peer_cert(&tls.ssl); certificate != nullptr && certificate->raw.len > 0;
         certificate = certificate->next)
        m_PeerChain.emplace_back(certificate->raw.p, certificate->raw.p + certificate->raw.len);
    // An installed evaluator overrides the library's flags. Without one, a chain that is both
    // expired and issued for another name stays recoverable, because both bits are in the mask;
    // one further problem, such as a disallowed key, leaves a bit outside it and makes the failure
    // fatal.
    const uint32_t flags = mbedtls_ssl_get_verify_result(&tls.ssl);
    const WebServerTrustEvaluator evaluator = GetWebServerTrustEvaluator();
    // A server that showed no certificate gives nothing to evaluate, whoever evaluates.
    if (m_PeerChain.empty())
        m_TrustResult = URLAuthenticationChallenge::kTrustInvalid;
    else if (evaluator != nullptr)
        m_TrustResult = evaluator(m_PeerChain, host);
    else if (flags == 0)
        m_TrustResult = URLAuthenticationChallenge::kTrustProceed;
    else if ((flags & ~(MBEDTLS_X509_BADCERT_NOT_TRUSTED | MBEDTLS_X509_BADCERT_EXPIRED | MBEDTLS_X509_BADCERT_FUTURE |
                        MBEDTLS_X509_BADCERT_CN_MISMATCH)) == 0)
        m_TrustResult = URLAuthenticationChallenge::kTrustRecoverableTrustFailure;
    else
        m_TrustResult = URLAuthenticationChallenge::kTrustFatalTrustFailure;
    return 0;
}

int WebChannel::WriteAll(const uint8_t* bytes, size_t count)
{
    size_t done = 0;
    // Either path may take part of the data. If TLS accepts at most 16384 bytes a call, 40000
    // bytes go out as 16384, 16384 and 7232. A retry leaves done unchanged, which matters because
    // the library wants the same arguments again.
    while (done < count)
    {
        long sent;
        if (m_TLS)
        {
            const int result = mbedtls_ssl_write(&m_TLS->ssl, bytes + done, count - done);
            if (result == MBEDTLS_ERR_SSL_WANT_READ || result == MBEDTLS_ERR_SSL_WANT_WRITE)
                continue;
            sent = result < 0 ? static_cast<long>(m_ShutDown ? kURLErrorCancelled : kURLErrorNetworkConnectionLost) : static_cast<long>(result);
        }
        else
            sent = RawWrite(bytes + done, count - done);
        if (sent < 0)
            return static_cast<int>(sent);
        done += static_cast<size_t>(sent);
    }
    return 0;
}

// Gives a positive count, 0 at the end of the stream or a negative error code; a short count is
// normal, so callers loop until they have what they need.
long WebChannel::Read(uint8_t* bytes, size_t capacity)
{
    if (!m_TLS)
        return RawRead(bytes, capacity);
    for (;;)
    {
        const int result = mbedtls_ssl_read(&m_TLS->ssl, bytes, capacity);
        if (result == MBEDTLS_ERR_SSL_WANT_READ || result == MBEDTLS_ERR_SSL_WANT_WRITE)
            continue;
        if (result >= 0)
            return m_ShutDown ? static_cast<long>(kURLErrorCancelled) : static_cast<long>(result);
        if (m_ShutDown)
            return kURLErrorCancelled;
        // A proper close_notify is the end; a bare TCP close is caught by the framing check above us.
        if (result == MBEDTLS_ERR_SSL_PEER_CLOSE_NOTIFY || result == MBEDTLS_ERR_SSL_CONN_EOF)
            return 0;
        if (result == MBEDTLS_ERR_SSL_TIMEOUT)
            return kURLErrorTimedOut;
        return kURLErrorNetworkConnectionLost;
    }
}
