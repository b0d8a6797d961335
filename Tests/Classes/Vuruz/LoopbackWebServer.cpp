/*
 * Answers HTTP requests on the loopback address and keeps a list of what came in. The constructor
 * opens the listening socket and starts a thread, which accepts a client, sets up TLS if a
 * certificate was given, reads one request, records it and writes back the handler's text.
 * Connection hides whether bytes travel plain or through mbedTLS, so reading and replying are
 * written once. The request list is shared between that thread and callers, under m_Lock. A
 * certificate passed in must outlive the server, which keeps just the pointer and parses it again
 * for each connection.
 */
#include "Tests/Classes/Vuruz/LoopbackWebServer.h"
#include <arpa/inet.h>
#include <cstring>
#include <mbedtls/ctr_drbg.h>
#include <mbedtls/ecp.h>
#include <mbedtls/entropy.h>
#include <mbedtls/net_sockets.h>
#include <mbedtls/pk.h>
#include <mbedtls/ssl.h>
#include <mbedtls/x509_crt.h>
#include <mbedtls/x509_csr.h>
#include <netinet/in.h>
#include <stdexcept>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// Seeded random numbers for key making and TLS. The generator keeps a pointer to the entropy
// member, so an object must stay where it was built, and the destructor frees the generator first.
struct Random
{
    mbedtls_entropy_context entropy;
    mbedtls_ctr_drbg_context drbg;
    Random()
    {
        mbedtls_entropy_init(&entropy);
        mbedtls_ctr_drbg_init(&drbg);
        if (mbedtls_ctr_drbg_seed(&drbg, mbedtls_entropy_func, &entropy, nullptr, 0) != 0)
            throw std::runtime_error("no random");
    }
    ~Random()
    {
        mbedtls_ctr_drbg_free(&drbg);
        mbedtls_entropy_free(&entropy);
    }
};

// The socket under the server's TLS, or plain.
// A client that has given up closes first; the reply to it must not raise SIGPIPE.
int SendQuietly(void* context, const unsigned char* bytes, size_t count)
{
    // A plain -1 is no mbedTLS code, so failure is turned into one that the TLS layer passes up to
    // the handshake or the write.
    const ssize_t sent = send(static_cast<mbedtls_net_context*>(context)->fd, bytes, count, MSG_NOSIGNAL);
    return sent < 0 ? MBEDTLS_ERR_NET_SEND_FAILED : static_cast<int>(sent);
}

// One accepted client. A null ssl means plain text. Neither member is owned: Serve closes the
// socket and ServeOne frees the TLS context.
struct Connection
{
    int fd;
    mbedtls_ssl_context* ssl;

    // Gives a positive count, 0 at an orderly end or a negative value on failure, in both modes.
    // TLS reports the peer's goodbye as an error code, which becomes 0 here to match recv.
    long Read(unsigned char* bytes, size_t count)
    {
        if (ssl == nullptr)
            return recv(fd, bytes, count, 0);
        for (;;)
        {
            const int result = mbedtls_ssl_read(ssl, bytes, count);
            if (result == MBEDTLS_ERR_SSL_WANT_READ || result == MBEDTLS_ERR_SSL_WANT_WRITE)
                continue;
            return result == MBEDTLS_ERR_SSL_PEER_CLOSE_NOTIFY ? 0 : result;
        }
    }
    bool Write(const std::string& text)
    {
        size_t done = 0;
        // One call may take just part of the text, so the loop goes on from what was sent. After a
        // "want" result done is unchanged, which repeats the call with the same arguments, as
        // mbedtls_ssl_write requires.
        while (done < text.size())
        {
            const long sent = ssl == nullptr ? send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL)
                                             : mbedtls_ssl_write(ssl, reinterpret_cast<const unsigned char*>(text.data()) + done, text.size() - done);
            if (sent == MBEDTLS_ERR_SSL_WANT_READ || sent == MBEDTLS_ERR_SSL_WANT_WRITE)
                continue;
            if (sent <= 0)
                return false;
            done += static_cast<size_t>(sent);
        }
        return true;
    }
};

// Returns false when no whole head arrived, so there is nothing to record. Returns true with
// complete still false when the head came but the body was cut short.
bool ReadRequest(Connection& connection, LoopbackRequest& request)
{
    std::string data;
    unsigned char buffer[16384];
    size_t headEnd;
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos)
    {
        const long count = connection.Read(buffer, sizeof(buffer));
        if (count <= 0)
            return false;
        data.append(reinterpret_cast<char*>(buffer), static_cast<size_t>(count));
    }
    const std::string head = data.substr(0, headEnd);
    // The last read may have run past the head, so the body starts with whatever followed the
    // blank line.
    std::string rest = data.substr(headEnd + 4);
    size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const size_t space = requestLine.find(' ');
    request.method = requestLine.substr(0, space);
    // In "GET /a HTTP/1.1" the first space is at 3 and the last at 6, so the target is the 2
    // characters from 4: "/a".
    request.target = requestLine.substr(space + 1, requestLine.rfind(' ') - space - 1);
    while (lineEnd != std::string::npos)
    {
        const size_t next = head.find("\r\n", lineEnd + 2);
        // The blank line was cut off with the head, so the last header has no line end and runs to
        // the end of the string.
        const std::string line = head.substr(lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
        const size_t colon = line.find(':');
        if (colon != std::string::npos)
            request.headers[line.substr(0, colon)] = line.substr(colon + 2);
        lineEnd = next;
    }
    auto readMore = [&]() {
        const long count = connection.Read(buffer, sizeof(buffer));
        if (count <= 0)
            return false;
        rest.append(reinterpret_cast<char*>(buffer), static_cast<size_t>(count));
        return true;
    };
    if (request.headers.count("Content-Length"))
    {
        const size_t length = std::stoul(request.headers["Content-Length"]);
        // If the client stops early the body stays empty, even though part of it was received.
        while (rest.size() < length)
            if (!readMore())
                return true;
        request.body = rest.substr(0, length);
    }
    else if (request.headers.count("Transfer-Encoding"))
    {
        for (;;)
        {
            size_t end;
            while ((end = rest.find("\r\n")) == std::string::npos)
                if (!readMore())
                    return true;
            // Chunk sizes are hexadecimal. For "5\r\nhello\r\n" end is 1 and size 5, so 1 + 2 + 5
            // + 2 = 10 bytes are needed before "hello" is taken from offset 3. Size 0 ends the
            // body. If the stream is cut, the chunks already added stay in the body.
            const size_t size = std::stoul(rest.substr(0, end), nullptr, 16);
            while (rest.size() < end + 2 + size + 2)
                if (!readMore())
                    return true;
            request.body += rest.substr(end + 2, size);
            rest.erase(0, end + 2 + size + 2);
            if (size == 0)
                break;
        }
    }
    request.complete = true;
    return true;
}
}

// Makes a P-256 key and a certificate signed with it. The steps are chained through ok, so after a
// failure the rest are skipped but the frees still run before the throw.
TestCertificate TestCertificate::Make(const char* commonName)
{
    Random random;
    mbedtls_pk_context key;
    mbedtls_pk_init(&key);
    mbedtls_x509write_cert writer;
    mbedtls_x509write_crt_init(&writer);
    mbedtls_mpi serial;
    mbedtls_mpi_init(&serial);
    TestCertificate made;
    std::vector<unsigned char> buffer(8192);
    const std::string subject = std::string("CN=") + commonName;
    bool ok = mbedtls_pk_setup(&key, mbedtls_pk_info_from_type(MBEDTLS_PK_ECKEY)) == 0 &&
              mbedtls_ecp_gen_key(MBEDTLS_ECP_DP_SECP256R1, mbedtls_pk_ec(key), mbedtls_ctr_drbg_random, &random.drbg) == 0;
    if (ok)
    {
        mbedtls_x509write_crt_set_version(&writer, MBEDTLS_X509_CRT_VERSION_3);
        mbedtls_x509write_crt_set_md_alg(&writer, MBEDTLS_MD_SHA256);
        // Subject and issuer get the same key and the same name, which makes the certificate
        // self-signed.
        mbedtls_x509write_crt_set_subject_key(&writer, &key);
        mbedtls_x509write_crt_set_issuer_key(&writer, &key);
        mbedtls_mpi_lset(&serial, 1);
        ok = mbedtls_x509write_crt_set_subject_name(&writer, subject.c_str()) == 0 &&
             mbedtls_x509write_crt_set_issuer_name(&writer, subject.c_str()) == 0 && mbedtls_x509write_crt_set_serial(&writer, &serial) == 0 &&
             mbedtls_x509write_crt_set_validity(&writer, "20200101000000", "20991231235959") == 0 &&
             mbedtls_x509write_crt_set_basic_constraints(&writer, 1, -1) == 0 &&
             mbedtls_x509write_crt_pem(&writer, buffer.data(), buffer.size(), mbedtls_ctr_drbg_random, &random.drbg) == 0;
    }
    // The PEM writers end their text with a null, so it can be read as a C string. It must be
    // copied now, because the key is written into the same buffer next.
    if (ok)
        made.certificatePEM = reinterpret_cast<char*>(buffer.data());
    ok = ok && mbedtls_pk_write_key_pem(&key, buffer.data(), buffer.size()) == 0;
    if (ok)
        made.keyPEM = reinterpret_cast<char*>(buffer.data());
    mbedtls_mpi_free(&serial);
    mbedtls_x509write_crt_free(&writer);
    mbedtls_pk_free(&key);
    if (!ok)
        throw std::runtime_error("certificate not made");
    return made;
}

LoopbackWebServer::LoopbackWebServer(Handler handler, const TestCertificate* certificate)
    : m_Handler(std::move(handler)), m_Certificate(certificate)
{
    // The port is left at 0, so the system picks a free one and getsockname reads it back. The
    // thread starts last, when the socket is listening and m_Port is set.
    m_Listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(m_Listener, SOMAXCONN) != 0 ||
        getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("no loopback socket");
    m_Port = ntohs(address.sin_port);
    m_Thread = std::thread([this] { Serve(); });
}

LoopbackWebServer::~LoopbackWebServer()
{
    // The flag stops the loop after a client being served, and the shutdown wakes a thread blocked
    // in accept. The socket is closed after the join, so its number can't be reused while the
    // thread might still accept on it.
    m_Stopping = true;
    shutdown(m_Listener, SHUT_RDWR);
    m_Thread.join();
    close(m_Listener);
}

std::string LoopbackWebServer::URL(const std::string& path) const
{
    return std::string(m_Certificate ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_Port) + path;
}

std::vector<LoopbackRequest> LoopbackWebServer::GetRequests()
{
    // The caller gets a copy, which it can walk while the thread adds more.
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Requests;
}

void LoopbackWebServer::Serve()
{
    while (!m_Stopping)
    {
        const int client = accept4(m_Listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return;
        // A client that falls silent fails the read after ten seconds, so it can't hold up later
        // clients or the destructor's join for good.
        timeval timeout = {10, 0};
        setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        ServeOne(client);
        close(client);
    }
}

void LoopbackWebServer::ServeOne(int client)
{
    Connection connection{client, nullptr};
    Random random;
    mbedtls_ssl_config config;
    mbedtls_ssl_context ssl;
    mbedtls_x509_crt certificate;
    mbedtls_pk_context key;
    // These are initialised for plain connections too, so the frees at the end hold whichever step
    // was reached.
    mbedtls_ssl_config_init(&config);
    mbedtls_ssl_init(&ssl);
    mbedtls_x509_crt_init(&certificate);
    mbedtls_pk_init(&key);
    mbedtls_net_context net;
    net.fd = client;
    bool ready = true;
    if (m_Certificate)
    {
        const TestCertificate& own = *m_Certificate;
        // For PEM text mbedTLS wants the closing null counted in the length, hence the + 1.
        ready = mbedtls_x509_crt_parse(&certificate, reinterpret_cast<const unsigned char*>(own.certificatePEM.c_str()), own.certificatePEM.size() + 1) == 0 &&
                mbedtls_pk_parse_key(&key, reinterpret_cast<const unsigned char*>(own.keyPEM.c_str()), own.keyPEM.size() + 1, nullptr, 0) == 0 &&
                mbedtls_ssl_config_defaults(&config, MBEDTLS_SSL_IS_SERVER, MBEDTLS_SSL_TRANSPORT_STREAM, MBEDTLS_SSL_PRESET_DEFAULT) == 0;
        if (ready)
        {
            mbedtls_ssl_conf_rng(&config, mbedtls_ctr_drbg_random, &random.drbg);
            ready = mbedtls_ssl_conf_own_cert(&config, &certificate, &key) == 0 && mbedtls_ssl_setup(&ssl, &config) == 0;
        }
        if (ready)
        {
            mbedtls_ssl_set_bio(&ssl, &net, SendQuietly, mbedtls_net_recv, nullptr);
            int step;
            while ((step = mbedtls_ssl_handshake(&ssl)) == MBEDTLS_ERR_SSL_WANT_READ || step == MBEDTLS_ERR_SSL_WANT_WRITE)
            {
            }
            ready = step == 0;
            connection.ssl = &ssl;
        }
    }
    // One request, and the ones an answered challenge sends, each on its own connection.
    LoopbackRequest request;
    if (ready && ReadRequest(connection, request))
    {
        {
            // Recording comes before the reply, so a client that has its answer finds the request
            // in GetRequests. The lock is released before the handler runs, so the handler may
            // call GetRequests itself.
            std::lock_guard<std::mutex> lock(m_Lock);
            m_Requests.push_back(request);
        }
        // A request cut short is recorded but doesn't reach the handler. The TLS goodbye follows a
        // fully written reply.
        if (request.complete && connection.Write(m_Handler(request)) && connection.ssl != nullptr)
            mbedtls_ssl_close_notify(&ssl);
    }
    mbedtls_pk_free(&key);
    mbedtls_x509_crt_free(&certificate);
    mbedtls_ssl_free(&ssl);
    mbedtls_ssl_config_free(&config);
}
