// TLS records through the engine's contexts against mbedTLS driven directly, over the same
// in-memory pipes, with the same certificate, key and cipher suite.
#include <benchmark/benchmark.h>
#include <cstring>
#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/ssl.h>
#include <vector>
#include "Modules/TLS/TlsInterface.h"
#include "Tests/Fixtures/Certificates/TestCertificates.h"

namespace
{
const int kSuite = 0xC02B; // ECDHE-ECDSA with AES-128-GCM
// 16384 bytes, the largest plaintext that one TLS record may carry.
const size_t kRecordBytes = 16 * 1024;

// One direction of a connection held in memory. Writes append at the back, reads advance readAt,
// and readAt never passes the size. It has no upper limit, so a writer is never held up.
struct BytePipe
{
    std::vector<uint8_t> bytes;
    size_t readAt = 0;

    size_t Read(uint8_t* out, size_t length)
    {
        // Hands out what is there, up to the length asked for: with 100 bytes held, asking for 30
        // gives 30, and then asking for 200 gives the remaining 70. An empty pipe gives 0.
        const size_t count = length < bytes.size() - readAt ? length : bytes.size() - readAt;
        std::memcpy(out, bytes.data() + readAt, count);
        readAt += count;
        // Once drained, the pipe starts again at the front. clear keeps the vector's capacity, so
        // later records of the same size need no new allocation.
        if (readAt == bytes.size())
        {
            bytes.clear();
            readAt = 0;
        }
        return count;
    }
    void Write(const uint8_t* data, size_t length) { bytes.insert(bytes.end(), data, data + length); }
};

// One side's view of the two pipes. The ends are crossed: what the client has as out is the
// server's in.
struct PipeEnd
{
    BytePipe* in;
    BytePipe* out;
};

size_t EngineRead(void* userData, uint8_t* buffer, size_t length, TlsErrorState* state)
{
    const size_t count = static_cast<PipeEnd*>(userData)->in->Read(buffer, length);
    // An empty pipe means nothing yet, not the end of the connection. Both sides run on one
    // thread, so this side must give up here for the other to write something.
    if (count == 0)
        TlsErrorStateRaise(state, kTlsErrorWouldBlock);
    return count;
}

size_t EngineWrite(void* userData, const uint8_t* data, size_t length, TlsErrorState*)
{
    static_cast<PipeEnd*>(userData)->out->Write(data, length);
    return length;
}

int DirectSend(void* userData, const unsigned char* data, size_t length)
{
    static_cast<PipeEnd*>(userData)->out->Write(data, length);
    return static_cast<int>(length);
}

// mbedTLS takes 0 from a receive callback as a closed connection, so an empty pipe is reported as
// WANT_READ, on which the caller can try again later.
int DirectReceive(void* userData, unsigned char* buffer, size_t length)
{
    const size_t count = static_cast<PipeEnd*>(userData)->in->Read(buffer, length);
    return count == 0 ? MBEDTLS_ERR_SSL_WANT_READ : static_cast<int>(count);
}

// Reports no problem for whatever certificate comes, so the handshake does not depend on a trusted
// root. The direct client matches this with MBEDTLS_SSL_VERIFY_NONE.
uint32_t AcceptAny(void*, TlsRef, TlsErrorState*)
{
    return 0;
}

// The handshake is done before the timing, so an iteration is the encryption, the pipe and the
// decryption of 16 KiB sent from client to server.
void EngineRecords(benchmark::State& state)
{
    const TestIssued& issued = TestCertificates::Localhost();
    TlsErrorState errors = TlsErrorStateCreate();
    TlsX509List* list = TlsX509ListCreate(&errors);
    TlsX509ListAppendDer(list, issued.certificateDer.data(), issued.certificateDer.size(), &errors);
    TlsKey* key = TlsKeyParseDer(issued.keyDer.data(), issued.keyDer.size(), nullptr, 0, &errors);
    BytePipe toServer, toClient;
    PipeEnd clientEnd{&toClient, &toServer}, serverEnd{&toServer, &toClient};
    TlsContext* server = TlsContextCreateServer({2, 2}, {&EngineRead, &EngineWrite, &serverEnd}, TlsX509ListGetRef(list, &errors),
                                                TlsKeyGetRef(key, &errors), &errors);
    // 9 is the length of "localhost" without the terminating zero.
    TlsContext* client = TlsContextCreateClient({2, 2}, {&EngineRead, &EngineWrite, &clientEnd}, "localhost", 9, &errors);
    const uint32_t suites[] = {kSuite};
    TlsContextSetSupportedCipherSuites(client, suites, 1, &errors);
    TlsContextSetX509VerifyCallback(client, &AcceptAny, nullptr, &errors);
    // The sides take turns, each going as far as the bytes in its pipe allow. 32 is a fixed number
    // of turns, more than the few flights a handshake takes. Error states are fresh in each round,
    // since an empty pipe raises would-block into them.
    for (int round = 0; round < 32; ++round)
    {
        TlsErrorState a = TlsErrorStateCreate(), b = TlsErrorStateCreate();
        TlsContextProcessHandshake(client, &a);
        TlsContextProcessHandshake(server, &b);
    }
    std::vector<uint8_t> payload(kRecordBytes, 0x5A), received(kRecordBytes);
    for (auto _ : state)
    {
        TlsErrorState step = TlsErrorStateCreate();
        size_t sent = 0;
        // A call may take only part of the data, so both loops go on from the count reached. The
        // pipe grows as needed, which lets the whole payload be written before the server reads.
        while (sent < kRecordBytes)
            sent += TlsContextWrite(client, payload.data() + sent, kRecordBytes - sent, &step);
        size_t got = 0;
        while (got < kRecordBytes)
            got += TlsContextRead(server, received.data() + got, kRecordBytes - got, &step);
        if (step.code != kTlsErrorSuccess)
            state.SkipWithError("transfer failed");
        benchmark::DoNotOptimize(received.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kRecordBytes));
    // The contexts go first, as they were given references to the key and the certificate list.
    TlsContextFree(client);
    TlsContextFree(server);
    TlsKeyFree(key);
    TlsX509ListFree(list);
}

// Pairs a context with its configuration. The context keeps a pointer to the configuration, so it
// is freed first, and the object must stay where it is after setup.
struct Direct
{
    mbedtls_ssl_context ssl;
    mbedtls_ssl_config config;
    Direct() { mbedtls_ssl_init(&ssl), mbedtls_ssl_config_init(&config); }
    ~Direct() { mbedtls_ssl_free(&ssl), mbedtls_ssl_config_free(&config); }
};

void DirectRecords(benchmark::State& state)
{
    const TestIssued& issued = TestCertificates::Localhost();
    mbedtls_entropy_context entropy;
    mbedtls_ctr_drbg_context random;
    mbedtls_entropy_init(&entropy);
    mbedtls_ctr_drbg_init(&random);
    mbedtls_ctr_drbg_seed(&random, mbedtls_entropy_func, &entropy, nullptr, 0);
    mbedtls_x509_crt certificate;
    mbedtls_x509_crt_init(&certificate);
    mbedtls_x509_crt_parse_der(&certificate, issued.certificateDer.data(), issued.certificateDer.size());
    mbedtls_pk_context key;
    mbedtls_pk_init(&key);
    mbedtls_pk_parse_key(&key, issued.keyDer.data(), issued.keyDer.size(), nullptr, 0);
    // mbedTLS expects a list that ends in 0 and keeps the pointer instead of copying, so the array
    // has to outlive the configuration.
    static const int suites[] = {kSuite, 0};

    BytePipe toServer, toClient;
    PipeEnd clientEnd{&toClient, &toServer}, serverEnd{&toServer, &toClient};
    Direct client, server;
    mbedtls_ssl_config_defaults(&client.config, MBEDTLS_SSL_IS_CLIENT, MBEDTLS_SSL_TRANSPORT_STREAM, MBEDTLS_SSL_PRESET_DEFAULT);
    mbedtls_ssl_config_defaults(&server.config, MBEDTLS_SSL_IS_SERVER, MBEDTLS_SSL_TRANSPORT_STREAM, MBEDTLS_SSL_PRESET_DEFAULT);
    // Both sides draw on one generator, which was seeded above, before the handshake first needs
    // random bytes.
    for (Direct* side : {&client, &server})
        mbedtls_ssl_conf_rng(&side->config, mbedtls_ctr_drbg_random, &random);
    mbedtls_ssl_conf_authmode(&client.config, MBEDTLS_SSL_VERIFY_NONE);
    mbedtls_ssl_conf_ciphersuites(&client.config, suites);
    mbedtls_ssl_conf_own_cert(&server.config, &certificate, &key);
    // Setup comes after the configurations are complete, since the context works from the
    // configuration it is given here.
    mbedtls_ssl_setup(&client.ssl, &client.config);
    mbedtls_ssl_setup(&server.ssl, &server.config);
    mbedtls_ssl_set_hostname(&client.ssl, "localhost");
    // The last argument is the receive callback with a timeout; null leaves the plain one in use.
    mbedtls_ssl_set_bio(&client.ssl, &clientEnd, &DirectSend, &DirectReceive, nullptr);
    mbedtls_ssl_set_bio(&server.ssl, &serverEnd, &DirectSend, &DirectReceive, nullptr);
    // Return values are left alone: WANT_READ is normal while the other side has yet to answer,
    // and a call after the handshake is complete does nothing.
    for (int round = 0; round < 32; ++round)
    {
        mbedtls_ssl_handshake(&client.ssl);
        mbedtls_ssl_handshake(&server.ssl);
    }
    std::vector<uint8_t> payload(kRecordBytes, 0x5A), received(kRecordBytes);
    for (auto _ : state)
    {
        size_t sent = 0;
        while (sent < kRecordBytes)
        {
            const int result = mbedtls_ssl_write(&client.ssl, payload.data() + sent, kRecordBytes - sent);
            if (result <= 0)
                break;
            sent += static_cast<size_t>(result);
        }
        size_t got = 0;
        while (got < kRecordBytes)
        {
            const int result = mbedtls_ssl_read(&server.ssl, received.data() + got, kRecordBytes - got);
            if (result <= 0)
                break;
            got += static_cast<size_t>(result);
        }
        // Covers both loops: when the write stops short, the server runs out of bytes, its read
        // returns WANT_READ, which is negative, and got stays below 16384.
        if (got != kRecordBytes)
            state.SkipWithError("transfer failed");
        benchmark::DoNotOptimize(received.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kRecordBytes));
    mbedtls_pk_free(&key);
    mbedtls_x509_crt_free(&certificate);
    mbedtls_ctr_drbg_free(&random);
    mbedtls_entropy_free(&entropy);
}
} // namespace

BENCHMARK(EngineRecords);
BENCHMARK(DirectRecords);
