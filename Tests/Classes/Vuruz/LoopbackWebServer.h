#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Utilities/SpookyHash.h"

// A self-signed certificate and its key, made when asked: no key ever lies in the repository.
struct TestCertificate
{
    std::string certificatePEM;
    std::string keyPEM;
    static TestCertificate Make(const char* commonName);
};

struct LoopbackRequest
{
    std::string method;
    std::string target;
    std::map<std::string, std::string> headers;
    std::string body;
    // False when the body didn't arrive whole (the client gave up or the stream was cut).
    bool complete = false;
};

// An HTTP/1.1 server on 127.0.0.1 on a thread of its own, one connection at a time, plain or TLS
// with the certificate given. The handler's text is written as it is, then the connection closes.
class LoopbackWebServer
{
public:
    typedef std::function<std::string(const LoopbackRequest&)> Handler;
    LoopbackWebServer(Handler handler, const TestCertificate* certificate = nullptr);
    ~LoopbackWebServer();

    int GetPort() const { return m_Port; }
    std::string URL(const std::string& path) const;
    std::vector<LoopbackRequest> GetRequests();

private:
    void Serve();
    void ServeOne(int client);

    Handler m_Handler;
    const TestCertificate* m_Certificate;
    int m_Listener = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stopping{false};
    std::mutex m_Lock;
    std::vector<LoopbackRequest> m_Requests;
    std::thread m_Thread;
};

// The value of a request header, or "<none>".
inline std::string Header(const LoopbackRequest& request, const std::string& name)
{
    auto found = request.headers.find(name);
    return found != request.headers.end() ? found->second : "<none>";
}

// "data_block_id" of an analytics upload: the body's SpookyHash as 32 hex digits of its bytes.
inline std::string BlockIdOf(const std::string& body)
{
    uint64_t hash[2] = {0, 0};
    SpookyHash128(body.data(), body.size(), &hash[0], &hash[1]);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(hash);
    char text[33];
    for (int i = 0; i < 16; ++i)
        std::snprintf(text + i * 2, 3, "%02x", bytes[i]);
    return text;
}
