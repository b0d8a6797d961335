// A 64 MiB download from a loopback server through a whole web request (the platform transport
// into a buffer handler), beside the same bytes read with read() from a socket pair and from the
// same server.
#include <benchmark/benchmark.h>
#include <arpa/inet.h>
#include <chrono>
#include <memory>
#include <netinet/in.h>
#include <cstdio>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include "Classes/Vuruz/WWWConnection.h"
#include "Modules/VuruzWebRequest/Public/DownloadHandlerBuffer.h"
#include "Modules/VuruzWebRequest/Public/VuruzWebRequest.h"
#include "Modules/VuruzWebRequest/Public/VuruzWebRequestManager.h"
#include "Platform/Foundation/SystemLog.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Tests/Classes/Vuruz/LoopbackWebServer.h"

namespace
{
const size_t kBodyBytes = 64u << 20;

const std::string& Response()
{
    // The head takes 45 bytes, so the string is 67,108,909 bytes long. The benchmarks below rely
    // on the difference: some count the body alone, one counts the whole response.
    static const std::string response = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kBodyBytes) + "\r\n\r\n" + std::string(kBodyBytes, 'w');
    return response;
}

// Brings up what a web request needs, once per process: job systems, then the connection services,
// then the request manager. The flag is a plain bool, so calls must not overlap. The log goes to a
// stream that stays open until exit.
void StartEngine()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    CreateJobSystems();
    InstallWWWConnectionServices();
    GetVuruzWebRequestManager().Initialize();
    SetSystemLogStream(std::fopen("/dev/null", "w"));
}
} // namespace

// Each iteration creates, sends, waits for and releases a new request with its own handler, so
// setup and buffer growth are part of the time. Engine and server start-up are not.
static void BM_WebRequestDownloadBuffer(benchmark::State& state)
{
    StartEngine();
    LoopbackWebServer server([](const LoopbackRequest&) { return Response(); });
    const std::string url = server.URL("/");
    for (auto _ : state)
    {
        VuruzWebRequest* request = VuruzWebRequest::Create();
        DownloadHandlerBuffer* buffer = DownloadHandlerBuffer::Create(nullptr);
        request->SetUrl(url.c_str());
        request->SetDownloadHandler(buffer);
        request->Send();
        // Polling with a sleep leaves the processor to the transport. The wait can overrun
        // completion by about one sleep, 200 microseconds or a little more, and that is in the
        // measured time.
        while (!request->IsDone())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        // Being done is not taken as success: the final state and the exact body size are both
        // checked, and the handler is read before either object is released.
        if (request->GetState() != VuruzWebRequest::kStateDone || buffer->GetDataSize() != kBodyBytes)
            state.SkipWithError("download failed");
        request->Release();
        buffer->Release();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBodyBytes));
}
BENCHMARK(BM_WebRequestDownloadBuffer)->Unit(benchmark::kMillisecond)->UseRealTime();

// The physical limit: the same count of bytes through a socket pair into a fresh buffer of that
// size, as each request's handler is.
static void BM_SocketPairRead_Reference(benchmark::State& state)
{
    // Fetched before the loop so that building the string is not timed. Only its first kBodyBytes
    // bytes are sent, head included; the content does not matter here.
    const std::string& response = Response();
    for (auto _ : state)
    {
        // new char[] leaves the memory uninitialised, so the first touch of its pages happens
        // during the timed reads.
        std::unique_ptr<char[]> body(new char[kBodyBytes]);
        int ends[2];
        socketpair(AF_UNIX, SOCK_STREAM, 0, ends);
        // A second thread is needed because the socket buffers hold far less than 64 MiB: a single
        // thread would block in write() with nobody reading. It captures locals by reference, so
        // it has to be joined before they go out of scope.
        std::thread writer([&] {
            for (size_t sent = 0; sent < kBodyBytes;)
            {
                const ssize_t count = write(ends[1], response.data() + sent, std::min<size_t>(kBodyBytes - sent, 64 * 1024));
                if (count <= 0)
                    break;
                sent += static_cast<size_t>(count);
            }
            // Closing the writing end makes the reader see end of stream if the writer stopped
            // early, instead of blocking for bytes that never come.
            close(ends[1]);
        });
        size_t total = 0;
        for (ssize_t count; total < kBodyBytes && (count = read(ends[0], body.get() + total, std::min<size_t>(kBodyBytes - total, 64 * 1024))) > 0;)
            total += static_cast<size_t>(count);
        writer.join();
        close(ends[0]);
        if (total != kBodyBytes)
            state.SkipWithError("read failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBodyBytes));
}
BENCHMARK(BM_SocketPairRead_Reference)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same server's response read() whole over loopback TCP into a fresh buffer: what the
// request's transport can reach at best on this machine.
static void BM_LoopbackRead_Reference(benchmark::State& state)
{
    LoopbackWebServer server([](const LoopbackRequest&) { return Response(); });
    static const char kRequest[] = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    // Head and body together, 67,108,909 bytes. The read loop stops at that count without waiting
    // for the server to close, and any other count is an error. The throughput figure still uses
    // the body alone, to match the request benchmark.
    const size_t total = Response().size();
    for (auto _ : state)
    {
        std::unique_ptr<char[]> body(new char[total]);
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(server.GetPort()));
        size_t read_bytes = 0;
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && send(fd, kRequest, sizeof(kRequest) - 1, 0) > 0)
            for (ssize_t count; read_bytes < total && (count = read(fd, body.get() + read_bytes, std::min<size_t>(total - read_bytes, 64 * 1024))) > 0;)
                read_bytes += static_cast<size_t>(count);
        close(fd);
        if (read_bytes != total)
            state.SkipWithError("read failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBodyBytes));
}
BENCHMARK(BM_LoopbackRead_Reference)->Unit(benchmark::kMillisecond)->UseRealTime();
