// A 64 MiB download from a loopback server through the shell's web connection, plain and under TLS,
// beside the same bytes from the same server read with read() and with mbedTLS's own record reads.
#include <benchmark/benchmark.h>
#include <arpa/inet.h>
#include <condition_variable>
#include <cstring>
#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/ssl.h>
#include <mbedtls/x509_crt.h>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include "Classes/Vuruz/WWWConnection.h"
#include "Platform/WebConnections/WWWConnectionTransport.h"
#include "Platform/Foundation/SystemLog.h"
#include "Platform/Security/SecTrustAnchors.h"
#include "Tests/Classes/Vuruz/LoopbackWebServer.h"

namespace
{
const size_t kBodyBytes = 64u << 20;

const std::string& Response()
{
    // Built on first use and kept for the process. The head is 45 bytes (17 for the status line,
    // 26 for Content-Length with its eight digits, 2 for the blank line) before 67,108,864 body
    // bytes. The server lambdas return it by value, so each request copies the whole string, in
    // the measured and the reference benchmarks alike.
    static const std::string response = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kBodyBytes) + "\r\n\r\n" + std::string(kBodyBytes, 'w');
    return response;
}

const TestCertificate& Certificate()
{
    // Runs once, at the first call, and registers the anchor before the caller gets the
    // certificate. Code that reads SecTrustAnchors::Current() for this server must therefore call
    // Certificate() first.
    static const TestCertificate certificate = [] {
        TestCertificate made = TestCertificate::Make("127.0.0.1");
        SecTrustAnchors::AddUserTrusted(made.certificatePEM);
        return made;
    }();
    return certificate;
}

// Counts one download's bytes and lets the benchmark thread block until it ends. m_Bytes and
// m_Failed are written without the lock, so those callbacks must come before OnConnectionFinished,
// whose lock makes them visible to Wait().
class CountingTransport : public WWWConnectionTransport
{
public:
    void OnResponseStatus(int32_t) override {}
    void OnResponseHeader(const char*, const char*) override {}
    void OnResponseHeadersDone(int32_t) override {}
    void OnResponseData(const void*, int32_t count, int32_t) override { m_Bytes += static_cast<size_t>(count); }
    // Failure alone wakes nobody: Wait() returns only once OnConnectionFinished follows.
    void OnConnectionFailed(int32_t) override { m_Failed = true; }
    void OnConnectionFinished() override
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Done = true;
        // Notified with the lock still held, because the transport lives on the waiter's stack:
        // Wait() cannot return and let the condition variable be destroyed during this call.
        m_Changed.notify_all();
    }
    void OnBodyBytesSent(int64_t) override {}
    const void* GetUploadChunk(uint32_t* length) override
    {
        *length = 0;
        return nullptr;
    }
    void OnUploadChunkWritten(uint32_t) override {}
    int ValidateCertificateChain(const void*, uint32_t) override { return 0; }

    // Returns 0 after a failure, so the caller's one comparison with kBodyBytes catches failed and
    // short downloads.
    size_t Wait()
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        m_Changed.wait(lock, [this] { return m_Done; });
        return m_Failed ? 0 : m_Bytes;
    }

private:
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    size_t m_Bytes = 0;
    bool m_Failed = false;
    bool m_Done = false;
};

// A null certificate gives a plain HTTP server, any other a TLS one. The server is started before
// the timed loop, while creating, running and destroying the connection are all timed.
void Download(benchmark::State& state, const TestCertificate* certificate)
{
    FILE* null = std::fopen("/dev/null", "w");
    SetSystemLogStream(null);
    LoopbackWebServer server([](const LoopbackRequest&) { return Response(); }, certificate);
    for (auto _ : state)
    {
        // Declared inside the loop, so each download starts from zero counts, and it outlives the
        // connection that calls it.
        CountingTransport transport;
        VuruzWWWConnectionDelegate* connection = ShellWWWConnectionCreate(&transport, "GET", HTTPHeaderList(), server.URL("/").c_str());
        ShellWWWConnectionStart(connection, nullptr, 0, 60, false);
        if (transport.Wait() != kBodyBytes)
            state.SkipWithError("download failed");
        ShellWWWConnectionDestroy(connection);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBodyBytes));
    // Detached before the fclose, so that no later log line is written to a closed stream.
    SetSystemLogStream(nullptr);
    std::fclose(null);
}

// Returns a connected descriptor that the caller must close, or -1.
int ConnectTo(const LoopbackWebServer& server)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(server.GetPort()));
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
    {
        close(fd);
        return -1;
    }
    return fd;
}

// "Connection: close" has the server end the stream after the response, which is what ends the
// read loops. The sends use sizeof - 1 to leave out the terminating NUL.
const char kRequest[] = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
}

static void BM_WebConnectionDownload_HTTP(benchmark::State& state)
{
    Download(state, nullptr);
}
// Wall time, since the server and the transfer work outside the benchmark thread and its CPU time
// would miss the waiting.
BENCHMARK(BM_WebConnectionDownload_HTTP)->Unit(benchmark::kMillisecond)->UseRealTime();

// The physical limit here: the same server's bytes with plain read() into a 64 KiB buffer.
static void BM_SocketRead_Reference(benchmark::State& state)
{
    LoopbackWebServer server([](const LoopbackRequest&) { return Response(); });
    std::vector<char> buffer(64 * 1024);
    for (auto _ : state)
    {
        const int fd = ConnectTo(server);
        size_t total = 0;
        // The count includes the response head, so a full read exceeds kBodyBytes and the check
        // below tests for less, not for inequality.
        if (fd >= 0 && send(fd, kRequest, sizeof(kRequest) - 1, 0) > 0)
            for (ssize_t count; (count = read(fd, buffer.data(), buffer.size())) > 0;)
                total += static_cast<size_t>(count);
        close(fd);
        if (total < kBodyBytes)
            state.SkipWithError("read failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBodyBytes));
}
BENCHMARK(BM_SocketRead_Reference)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_WebConnectionDownload_HTTPS(benchmark::State& state)
{
    Download(state, &Certificate());
}
BENCHMARK(BM_WebConnectionDownload_HTTPS)->Unit(benchmark::kMillisecond)->UseRealTime();

// mbedTLS on its own: the same handshake against the same anchors, then its record reads.
static void BM_MbedTLSRecordRead_Reference(benchmark::State& state)
{
    LoopbackWebServer server([](const LoopbackRequest&) { return Response(); }, &Certificate());
    std::vector<unsigned char> buffer(64 * 1024);
    for (auto _ : state)
    {
        mbedtls_entropy_context entropy;
        mbedtls_ctr_drbg_context random;
        mbedtls_ssl_config config;
        mbedtls_ssl_context ssl;
        // Held for the whole iteration: the config stores only the raw chain pointer, which must
        // stay valid until the contexts are freed.
        const std::shared_ptr<const SecTrustAnchors::Set> anchors = SecTrustAnchors::Current();
        // All four contexts are initialised before any step can fail, so the frees at the end are
        // valid on every path.
        mbedtls_entropy_init(&entropy);
        mbedtls_ctr_drbg_init(&random);
        mbedtls_ssl_config_init(&config);
        mbedtls_ssl_init(&ssl);
        int fd = ConnectTo(server);
        size_t total = 0;
        bool ready = fd >= 0 && mbedtls_ctr_drbg_seed(&random, mbedtls_entropy_func, &entropy, nullptr, 0) == 0 &&
                     mbedtls_ssl_config_defaults(&config, MBEDTLS_SSL_IS_CLIENT, MBEDTLS_SSL_TRANSPORT_STREAM, MBEDTLS_SSL_PRESET_DEFAULT) == 0;
        if (ready)
        {
            mbedtls_ssl_conf_rng(&config, mbedtls_ctr_drbg_random, &random);
            mbedtls_ssl_conf_ca_chain(&config, anchors->chain, nullptr);
            mbedtls_ssl_conf_authmode(&config, MBEDTLS_SSL_VERIFY_REQUIRED);
            // The host name must match the one the certificate was made for, or the required
            // verification fails the handshake.
            ready = mbedtls_ssl_setup(&ssl, &config) == 0 && mbedtls_ssl_set_hostname(&ssl, "127.0.0.1") == 0;
        }
        if (ready)
        {
            // The callbacks get the address of fd, so fd must stay in scope while ssl is used.
            // MSG_NOSIGNAL turns a write to a closed peer into an error instead of SIGPIPE.
            mbedtls_ssl_set_bio(
                &ssl, &fd, [](void* c, const unsigned char* b, size_t n) { return static_cast<int>(send(*static_cast<int*>(c), b, n, MSG_NOSIGNAL)); },
                [](void* c, unsigned char* b, size_t n) { return static_cast<int>(recv(*static_cast<int*>(c), b, n, 0)); }, nullptr);
            ready = mbedtls_ssl_handshake(&ssl) == 0 &&
                    mbedtls_ssl_write(&ssl, reinterpret_cast<const unsigned char*>(kRequest), sizeof(kRequest) - 1) > 0;
        }
        // A call yields at most one record's plaintext, 16 KiB, whatever the buffer size, so the
        // body takes at least 4,096 calls. Zero or a negative result ends the loop, and the total
        // decides success.
        for (int count; ready && (count = mbedtls_ssl_read(&ssl, buffer.data(), buffer.size())) > 0;)
            total += static_cast<size_t>(count);
        if (fd >= 0)
            close(fd);
        // Freed in reverse order of dependence: ssl refers to config, config to the random
        // generator, and that to the entropy source.
        mbedtls_ssl_free(&ssl);
        mbedtls_ssl_config_free(&config);
        mbedtls_ctr_drbg_free(&random);
        mbedtls_entropy_free(&entropy);
        if (total < kBodyBytes)
            state.SkipWithError("TLS read failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBodyBytes));
}
BENCHMARK(BM_MbedTLSRecordRead_Reference)->Unit(benchmark::kMillisecond)->UseRealTime();
